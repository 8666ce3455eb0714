/*
 * Builds small scenes of triggers, solids and bodies, runs physics steps and compares the recorded
 * contact lines with exact expected lists. An object given a Probe adds its lines to the shared
 * contacts list in the form "receiver: kind other", and Contacts picks out the lines of one
 * receiver. The lists are compared as vectors, so order and repeats count as much as content.
 * Objects that need a body or collider set up first are made inactive, filled in, and switched on
 * before the first step.
 */
#include "PhysicsFixture.h"

TEST_F(PhysicsFixture, PlayerWalkingThroughTriggersGetsOneEntryAndOneExitEach) {
    Probe(Box("Door", {0, 0, 3}, {2, 2, 0.5f}, true).gameObject());
    Probe(Box("Fire", {0, 0, 6}, {2, 2, 0.5f}, true).gameObject());
    // At 3 m/s for 4 s the player covers 12 m, well past Fire's far side at z 6.25, so both exits
    // have happened before the check.
    Walker& player = Player({0, 0, 0}, {0, 0, 3});
    Probe(player.gameObject());
    RunSeconds(4);
    EXPECT_EQ(Contacts("Player"), (std::vector<std::string>{"Player: enter Door", "Player: exit Door",
                                                           "Player: enter Fire", "Player: exit Fire"}));
    EXPECT_EQ(Contacts("Door"), (std::vector<std::string>{"Door: enter Player", "Door: exit Player"}));
    EXPECT_EQ(Contacts("Fire"), (std::vector<std::string>{"Fire: enter Player", "Fire: exit Player"}));
}

TEST_F(PhysicsFixture, LongWalksInsideLargeVolumesStayOneEntry) {
    // Box sizes are full extents, so Hall spans z 4 to 16, and the sphere below spans 24 to 36.
    // The gap between them fixes the order of the four expected lines.
    Probe(Box("Hall", {0, 0, 10}, {10, 4, 12}, true).gameObject());
    GameObject& sight = Object("Sight", nullptr, false);
    sight.transform().SetPosition({0, 0, 30});
    SphereCollider& sphere = Add<SphereCollider>(sight);
    sphere.isTrigger = true;
    sphere.radius = 6;
    Probe(sight);
    sight.SetActive(true);
    Player({0, 0, 0}, {0, 0, 1.5f});
    RunSeconds(30);  // 45 m, several seconds deep inside each volume
    EXPECT_EQ(contacts, (std::vector<std::string>{"Hall: enter Player", "Hall: exit Player", "Sight: enter Player",
                                                  "Sight: exit Player"}));
}

TEST_F(PhysicsFixture, CallbacksReachDisabledBehavioursAndTheRigidBodysObject) {
    GameObject& car = Object("Car", nullptr, false);
    Rigidbody& body = Add<Rigidbody>(car);
    body.isKinematic = true;
    // The disabled probe sits on the parent that holds the body, while the touching collider is on
    // the child Bumper. Bumper fills z -0.5 to 0.5 and Gate 0 to 1, so they overlap from the first
    // step without anything moving.
    Probe(car).SetEnabled(false);
    car.SetActive(true);
    Box("Bumper", {0, 0, 0}, {1, 1, 1}, false, 0, &car);
    Box("Gate", {0, 0, 0.5f}, {1, 1, 1}, true);
    Step(3);
    EXPECT_EQ(Contacts("Car"), (std::vector<std::string>{"Car: enter Gate"}));
}

TEST_F(PhysicsFixture, TriggersWithoutABodyAndPartsOfOneBodyStayQuiet) {
    Probe(Box("A", {0, 0, 0}, {1, 1, 1}, true).gameObject());
    Probe(Box("B", {0, 0, 0.5f}, {1, 1, 1}).gameObject());
    // This second group stands 10 m from A and B, because its kinematic body would otherwise raise
    // trigger contacts with them.
    GameObject& animal = Object("Animal", nullptr, false);
    animal.transform().SetPosition({10, 0, 0});
    Add<Rigidbody>(animal).isKinematic = true;
    Probe(animal);
    animal.SetActive(true);
    Probe(Box("Body", {10, 0, 0}, {1, 1, 1}, false, 0, &animal).gameObject());
    Probe(Box("Reach", {10, 0, 0}, {2, 2, 2}, true, 0, &animal).gameObject());
    Step(5);
    EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsFixture, SwitchedOffVolumeIsNeitherTouchedNorHitUntilSwitchedOn) {
    BoxCollider& pickup = Box("Pickup", {0, 0, 3}, {2, 2, 2}, true);
    Probe(pickup.gameObject());
    pickup.SetEnabled(false);
    // The pickup is the only collider so far and its near face is at z 2, within the ray's 10 m,
    // so a miss means the switched-off volume was skipped.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
    Walker& player = Player({0, 0, 0}, {0, 0, 3});
    RunSeconds(1);  // the player now stands inside the switched-off volume
    EXPECT_TRUE(contacts.empty());
    pickup.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, -1}, {0, 0, 1}, 10));  // at once, without a physics step
    // Halting the player at about z 3 keeps it inside the 2 to 4 range, so no exit can come from
    // walking out during the later steps.
    player.velocity = {};
    Step(3);
    EXPECT_EQ(contacts, (std::vector<std::string>{"Pickup: enter Player"}));
    // Switching it off inside the volume drops the contact without an exit; on again, it enters again.
    pickup.SetEnabled(false);
    Step(3);
    pickup.SetEnabled(true);
    Step(3);
    EXPECT_EQ(contacts, (std::vector<std::string>{"Pickup: enter Player", "Pickup: enter Player"}));
}

TEST_F(PhysicsFixture, FallingBodyHitsTheFloorOnceWithTheOtherCollider) {
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10}).gameObject();
    Probe(floor);
    GameObject& ball = Object("Ball", nullptr, false);
    ball.transform().SetPosition({0, 2, 0});
    Add<Rigidbody>(ball);
    Add<SphereCollider>(ball);
    ContactProbe& ballProbe = Probe(ball);
    ball.SetActive(true);
    RunSeconds(2);
    EXPECT_EQ(contacts, (std::vector<std::string>{"Floor: hit Ball", "Ball: hit Floor"}));
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    // The contact carries the other side's collider, so the ball receives the floor's. Relative
    // velocity is the other side's minus the receiver's: a ball falling at 5 m/s onto a still
    // floor reads 0 - (-5) = +5.
    EXPECT_EQ(ballProbe.last.collider, floor.GetComponent<BoxCollider>());
    EXPECT_GT(ballProbe.last.normal.y, 0.9f);              // towards the receiver
    EXPECT_GT(ballProbe.last.relativeVelocity.y, 4.0f);     // the floor rises at the ball that fell 1.5 m
}

TEST_F(PhysicsFixture, KinematicBodiesTouchingStaticSolidsMakeNoCollision) {
    Probe(Box("Wall", {0, 0, 0}, {1, 1, 1}).gameObject());
    GameObject& lift = Object("Lift", nullptr, false);
    Add<Rigidbody>(lift).isKinematic = true;
    Add<BoxCollider>(lift);
    lift.transform().SetPosition({0, 0, 0.5f});
    lift.SetActive(true);
    Step(5);
    EXPECT_TRUE(contacts.empty());
    // Exact equality holds because the overlap with the wall must not push a kinematic body at
    // all.
    EXPECT_EQ(lift.transform().position(), (Vector3{0, 0, 0.5f}));
}

// The world leaves out contacts that can raise nothing (solid against solid with no dynamic body, a
// trigger against the body it rides on); a body made dynamic later must still land on the floor it
// hangs over, and a trigger riding on a kinematic body must still meet static solids and the player.
TEST_F(PhysicsFixture, BodiesMadeDynamicLaterAndTriggersOnBodiesStillMeetWhatIsAroundThem) {
    Probe(Box("Floor", {0, -0.5f, 0}, {20, 1, 20}).gameObject());
    GameObject& crate = Object("Crate", nullptr, false);
    crate.transform().SetPosition({0, 2, 0});
    Rigidbody& crateBody = Add<Rigidbody>(crate);
    crateBody.isKinematic = true;
    Add<BoxCollider>(crate);
    crate.SetActive(true);
    // The crate hangs 1.5 m above its resting height during these steps, giving the world time to
    // settle on leaving the pair out before the body turns dynamic.
    Step(10);
    EXPECT_TRUE(contacts.empty());
    crateBody.isKinematic = false;
    RunSeconds(2);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the crate fell through the floor";
    EXPECT_EQ(Contacts("Floor"), (std::vector<std::string>{"Floor: hit Crate"}));

    contacts.clear();
    Probe(Box("Wall", {5, 1, 0}, {1, 2, 4}).gameObject());
    GameObject& door = Object("Door", nullptr, false);
    door.transform().SetPosition({6, 1, 0});
    Add<Rigidbody>(door).isKinematic = true;
    Probe(door);
    door.SetActive(true);
    Box("Panel", {6, 1, 0}, {1, 2, 1}, false, 0, &door);
    // Reach spans x 5.25 to 6.75 and so overlaps Wall, which ends at 5.5, by 0.25. Its underside
    // at y 0.25 clears the floor, which is why Floor is missing from the lists. Each of its
    // contacts is reported twice, to Reach itself and to Door, which holds the body.
    Probe(Box("Reach", {6, 1, 0}, {1.5f, 1.5f, 1.5f}, true, 0, &door).gameObject());
    Player({6, 1, 5}, {0, 0, -3});  // stopped by the panel, inside the reach
    RunSeconds(2);
    EXPECT_EQ(Contacts("Wall"), (std::vector<std::string>{"Wall: enter Reach"}));
    EXPECT_EQ(Contacts("Reach"), (std::vector<std::string>{"Reach: enter Wall", "Reach: enter Player"}));
    EXPECT_EQ(Contacts("Door"), (std::vector<std::string>{"Door: enter Wall", "Door: enter Player"}));
}
