/*
 * Brings moving bodies into contact on the shared stage and checks the chain that follows. A
 * player capsule walks into an animal's trigger volume, which leads to the attack, the sounds and,
 * much later, the failed panel. A car drives at a tagged box and reacts by tag, and a zebra walks
 * to its point. Objects are built first, then Begin runs the first frame, then frames are stepped.
 */
#include "platform/Animator.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "world/AnimalController.h"
#include "world/CarMovement.h"
#include "world/GamePlayStage.h"
#include "world/ZebraMovement.h"

class AnimalsTest : public GamePlayStage {
protected:
    AnimalController& Animal(Vector3 position) {
        GameObject& animal = TriggerVolume("Wolf", "Animal", position, {2, 2, 2});
        animator = &Add<Animator>(animal);
        animator->AddBoolParameter("Attack");
        animator->AddBoolParameter("Idle");
        AnimalController& controller = Add<AnimalController>(animal);
        // Starts switched off, so that the attack switching it on can be seen.
        controller.Cam = &Object("AttackCam", nullptr, false);
        return controller;
    }
    // Null until Animal() has run; the tests read the animation flags through it.
    Animator* animator = nullptr;
};

TEST_F(AnimalsTest, AnAnimalsAttackRunsAllTheWayToTheFailedPanel) {
    AnimalController& wolf = Animal({0, 0, 3});
    GameObject& player = PlayerBody({0, 0, 0});
    Begin();
    // The volume spans z 2 to 4 and the capsule reaches 0.4 ahead of its position, so eight steps
    // to z 2 end inside it.
    Walk(player, {0, 0, 0.25f}, 8);
    EXPECT_FALSE(director->Player->activeSelf());
    EXPECT_FALSE(director->PlayerControls->activeSelf());
    EXPECT_TRUE(wolf.Cam->activeSelf());
    EXPECT_TRUE(animator->GetBool("Attack"));
    EXPECT_FALSE(animator->GetBool("Idle"));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(PlayedEffects(), (std::vector<std::string>{"PlayerScream", "LevelFailedClip"}));
    EXPECT_TRUE(hud->BloodImg->activeSelf());
    RunSeconds(0.5);
    EXPECT_FALSE(hud->BloodImg->activeSelf());  // the delayed call hides the overlay
    // About 9.5 seconds after the contact the panel is still hidden; one second more must bring it
    // up and freeze the game time.
    RunSeconds(9.0);
    EXPECT_FALSE(hud->LevelFailedPanel->activeSelf());
    RunSeconds(1.0);
    EXPECT_TRUE(hud->LevelFailedPanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(Logged("UIManager", LogLevel::Error));
}

TEST_F(AnimalsTest, EveryPlayerContactRepeatsTheAttackAndAnythingElseCalmsTheAnimal) {
    Animal({0, 0, 3});
    GameObject& player = PlayerBody({0, 0, 0});
    GameObject& crate = Object("Crate", nullptr, false);
    crate.transform().SetPosition({6, 0, 3});
    Add<BoxCollider>(crate).size = {0.5f, 0.5f, 0.5f};
    Add<Rigidbody>(crate).isKinematic = true;
    crate.SetActive(true);
    Begin();
    Walk(player, {0, 0, 0.25f}, 8);
    // Twelve steps back from z 2 end at z -1, clear of the volume, so the crate arrives with no
    // player inside.
    Walk(player, {0, 0, -0.25f}, 12);
    crate.transform().SetPosition({0.5f, 0, 3});
    Step(2);
    EXPECT_FALSE(animator->GetBool("Attack"));
    EXPECT_TRUE(animator->GetBool("Idle"));
    // Back to z 2 for a second contact, which must count a second failure and set the attack
    // again.
    Walk(player, {0, 0, 0.25f}, 12);
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(animator->GetBool("Attack"));
}

class CarTest : public GamePlayStage {
protected:
    // A car on a frictionless, gravity-free road driving towards +z, with a solid box tagged `tag` ahead.
    CarMovement& Car(float speed) {
        GameObject& car = Object("Car", nullptr, false);
        Add<BoxCollider>(car).size = {1, 1, 2};
        body = &Add<Rigidbody>(car);
        body->useGravity = false;
        CarMovement& movement = Add<CarMovement>(car);
        movement.speed = speed;
        movement.Firstpoint = &Object("Firstpoint");
        // Far beyond the obstacles at z 3, so the car meets them before it reaches its point.
        movement.Firstpoint->transform().SetPosition({0, 0, 20});
        movement.witch = &Object("Witch", nullptr, false);
        movement.camera2 = &Object("Camera2", nullptr, false);
        car.SetActive(true);
        return movement;
    }
    GameObject& Obstacle(const std::string& tag, float z) {
        GameObject& obstacle = Solid(tag, {0, 0, z}, {2, 2, 0.5f});
        obstacle.SetTag(tag);
        return obstacle;
    }
    Rigidbody* body = nullptr;
};

TEST_F(CarTest, HittingAnAnimalKnocksTheCarsBodyUpwards) {
    Car(6);
    Obstacle("Animal", 3);
    Begin();
    // The peak is kept because the frame of the hit is not fixed in advance.
    float highestRise = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        highestRise = std::max(highestRise, body->velocity().y);
    }
    // Straight up, from the car's own centre: power 10 over one 0.02 s step of a 1 kg body.
    EXPECT_NEAR(highestRise, 0.2f, 0.05f);
    EXPECT_TRUE(body->gameObject().activeSelf());
}

TEST_F(CarTest, AtPointTwoTheCarHandsOverToTheWitchAndTheSecondCamera) {
    CarMovement& car = Car(6);
    Obstacle("point2", 3);
    Begin();
    Step(40);
    EXPECT_FALSE(car.enabled());
    EXPECT_FALSE(car.gameObject().activeSelf());
    EXPECT_TRUE(car.witch->activeSelf());
    EXPECT_TRUE(car.camera2->activeSelf());
}

TEST_F(CarTest, StraightLineMoversStopOnTheirPointAndFollowIt) {
    CarMovement& parked = Car(0);
    GameObject& zebra = Object("Zebra");
    ZebraMovement& walk = Add<ZebraMovement>(zebra);
    walk.speed = 3;
    walk.Firstpoint = &Object("Waterhole");
    walk.Firstpoint->transform().SetPosition({0, 0, -2});
    Begin();
    // With the frame from Begin this makes 30 frames at 60 per second: 3 units per second for half
    // a second is 1.5.
    Step(29);
    EXPECT_EQ(parked.transform().position(), Vector3(0, 0, 0));
    EXPECT_NEAR(zebra.transform().position().z, -1.5f, 1e-3);
    // Another 1.5 units would overshoot to -3, so the exact -2 shows that the last step is clamped
    // to the point.
    Step(30);
    EXPECT_EQ(zebra.transform().position(), Vector3(0, 0, -2));
    // The point moves by 0.01, less than the 0.05 covered in a frame, so one frame catches up
    // exactly and shows that the point is read again after arrival.
    walk.Firstpoint->transform().SetPosition({0, 0, -2.01f});
    Step();
    EXPECT_EQ(zebra.transform().position(), Vector3(0, 0, -2.01f));
}
