/*
 * Casts rays at colliders placed at known spots and compares the object, distance and normal
 * reported with values worked out from the geometry. A table of cases covers layer masks,
 * triggers, range and starts inside a shape; further tests cover rigid bodies, round and turned
 * shapes, and debug lines. Switching an object off shows in the next ray, while a moved or
 * reshaped collider is queried only after steps have let the physics phase read the change.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/Debug.h"
#include "platform/Physics.h"

namespace {
// One ray along +z. The distance is compared only when a hit is expected.
struct RayCase {
    const char* what;
    Vector3 origin;
    float maxDistance;
    int mask;
    bool hitTriggers;
    const char* expected;  // "" for no hit
    float distance;
};
}  // namespace

// Along +z: a trigger around the origin, A (layer 0) at 5, B (layer 8) at 10, C (ignore-rays layer) at 15.
class RaycastTest : public PhysicsFixture {
protected:
    // The base SetUp goes first because Box needs its engine. Near faces lie half a unit before
    // the centres: A at 4.5, B at 9.5, C at 14.5. The Zone spans -1 to 1.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        Box("A", {0, 0, 5}, {1, 1, 1});
        Box("B", {0, 0, 10}, {1, 1, 1}, false, 8);
        Box("C", {0, 0, 15}, {1, 1, 1}, false, Physics::IgnoreRaycastLayer);
    }
};

TEST_F(RaycastTest, NearestHitOfTheMask) {
    const RayCase cases[] = {
        {"stopped by the first collider of the mask", {0, 0, 3}, 100, Physics::DefaultRaycastLayers, true, "A", 1.5f},
        {"starting inside a trigger misses it", {0, 0, 0}, 100, Physics::DefaultRaycastLayers, true, "A", 4.5f},
        {"triggers are hit from outside", {0, 0, -5}, 100, Physics::DefaultRaycastLayers, true, "Zone", 4},
        {"unless triggers are switched off", {0, 0, -5}, 100, Physics::DefaultRaycastLayers, false, "A", 9.5f},
        {"a mask without layer 0 passes A", {0, 0, 3}, 100, 1 << 8, true, "B", 6.5f},
        {"the default mask leaves out layer 2", {0, 0, 12}, 100, Physics::DefaultRaycastLayers, true, "", 0},
        {"every layer includes layer 2", {0, 0, 12}, 100, Physics::AllLayers, true, "C", 2.5f},
        {"too short to reach", {0, 0, 3}, 1.4f, Physics::DefaultRaycastLayers, true, "", 0},
        {"starting inside a solid misses it", {0, 0, 5}, 100, Physics::DefaultRaycastLayers, true, "B", 4.5f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each row, so the row that switches triggers off does not affect the ones
        // after it.
        Physics::SetQueriesHitTriggers(c.hitTriggers);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, {0, 0, 1}, hit, c.maxDistance, c.mask);
        EXPECT_EQ(found, *c.expected != '\0');
        // The overload without a RaycastHit has to give the same answer.
        EXPECT_EQ(found, Physics::Raycast(c.origin, {0, 0, 1}, c.maxDistance, c.mask));
        // Without a hit there is no collider to ask for its name.
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The direction has length 1 and runs along z, so the distance adds straight onto the
        // origin: 3 + 1.5 = 4.5 for A.
        EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }
}

TEST_F(RaycastTest, TriggerSettingPerQueryOverridesTheGlobalOne) {
    RaycastHit hit;
    // The Zone's face at -1 comes before A's at 4.5, so naming A shows that the trigger was passed
    // over.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "A");
}

TEST_F(PhysicsFixture, HitObjectIsTheRigidBodysObjectOrElseTheCollidersOwn) {
    GameObject& car = Object("Car", nullptr, false);
    car.transform().SetPosition({0, 0, 5});
    // The body sits on the parent, while the collider that is hit sits on its child Bumper.
    Add<Rigidbody>(car).isKinematic = true;
    car.SetActive(true);
    Box("Bumper", {0, 0, 5}, {1, 1, 1}, false, 0, &car);
    Box("Rock", {3, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Bumper");
    EXPECT_EQ(hit.gameObject, &car);
    EXPECT_EQ(hit.rigidbody, car.GetComponent<Rigidbody>());
    // The Rock has no body above it, so the hit falls back to the collider's own object and a null
    // rigidbody.
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Rock");
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsFixture, RaysFollowCollidersThatMoveAndSkipDeactivatedOnes) {
    BoxCollider& door = Box("Door", {0, 0, 5}, {1, 2, 0.2f});
    // The door now covers x from 3.5 to 4.5, so a ray at x = 0 misses it and one at x = 4 meets
    // it.
    door.gameObject().transform().SetPosition({4, 0, 5});
    Step(2);  // the physics phase reads the new position
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
    EXPECT_TRUE(Physics::Raycast({4, 0, 0}, {0, 0, 1}, 10));
    // No step follows: a deactivated object is out of the queries at once.
    door.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({4, 0, 0}, {0, 0, 1}, 10));
}

TEST_F(PhysicsFixture, DebugLinesLastTheirDurationForTheRenderer) {
    // Given no duration, this line is gone after one frame, while the ray below stays for half a
    // second.
    Debug::DrawLine({0, 0, 0}, {0, 0, 1}, Color(0, 1, 0, 1));
    Debug::DrawRay({0, 0, 0}, {0, 2, 0}, Color::white(), 0.5f);
    ASSERT_EQ(world->debugLines().size(), 2u);
    // DrawRay takes a direction, which is added to the start to give the stored end.
    EXPECT_EQ(world->debugLines()[1].end, (Vector3{0, 2, 0}));
    Step(1);
    EXPECT_EQ(world->debugLines().size(), 1u);
    RunSeconds(0.5);
    EXPECT_TRUE(world->debugLines().empty());
}

TEST_F(PhysicsFixture, RaysMeetSpheresCapsulesAndTurnedBoxesWhereTheirSurfacesAre) {
    GameObject& ball = Object("Ball", nullptr, false);
    ball.transform().SetPosition({0, 0, 5});
    Add<SphereCollider>(ball).radius = 1;
    ball.SetActive(true);
    GameObject& pillar = Object("Pillar", nullptr, false);
    pillar.transform().SetPosition({3, 0, 5});
    CapsuleCollider& capsule = Add<CapsuleCollider>(pillar);
    capsule.radius = 0.5f;
    capsule.height = 3;
    pillar.SetActive(true);
    // Turned by 45 degrees about y, the unit box points a corner at the ray. Half its diagonal is
    // sqrt(0.5), about 0.707, so the corner lies at 5 - 0.707 = 4.293.
    Box("Diamond", {6, 0, 5}, {1, 1, 1}).gameObject().transform().SetEulerAngles({0, 45, 0});
    // The Diamond was turned after it had joined the world, so the physics phase has to read its
    // new rotation before the rays are cast.
    Step(2);
    struct Case {
        Vector3 origin, direction;
        const char* expected;  // "" for no hit
        float distance;
    };
    const Vector3 ahead{0, 0, 1};
    // The depth of a round surface follows from Pythagoras. At 0.6 up the ball of radius 1 reaches
    // sqrt(1 - 0.36) = 0.8 towards the ray. The pillar's cap centre is at 1.5 - 0.5 = 1, so a ray
    // at 1.2 passes 0.2 above it and meets the cap sqrt(0.25 - 0.04) before the centre.
    const Case cases[] = {
        {{0, 0, 0}, ahead, "Ball", 4},
        {{0, 0.6f, 0}, ahead, "Ball", 5 - 0.8f},
        {{3, 0, 0}, ahead, "Pillar", 4.5f},                     // its side
        {{3, 1.2f, 0}, ahead, "Pillar", 5 - std::sqrt(0.21f)},  // its upper cap, centred 1 m up
        {{3, 1.6f, 0}, ahead, "", 0},                           // above it
        {{6, 0, 0}, ahead, "Diamond", 5 - std::sqrt(0.5f)},     // a corner first
        {{3, 0, 5}, {1, 0, 0}, "Diamond", 3 - std::sqrt(0.5f)}, // from inside the pillar: not the pillar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << " " << c.origin.y << " " << c.origin.z);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit, 20), *c.expected != '\0');
        if (!*c.expected) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_LT(Vector3::Dot(hit.normal, c.direction), 0);  // faces the ray
    }
}

TEST_F(PhysicsFixture, ShapeChangesMadeWhileSwitchedOnApplyFromTheNextStep) {
    GameObject& plank = Object("Plank");
    BoxCollider& box = Add<BoxCollider>(plank);  // joins the world as a unit cube
    box.size = {1, 1, 10};
    EXPECT_FALSE(Physics::Raycast({0, 0, 4}, {1, 0, 0}, 5));
    Step(2);
    // The ray at z = 4 meets the plank now that it reaches from -5 to 5 along z.
    EXPECT_TRUE(Physics::Raycast({-2, 0, 4}, {1, 0, 0}, 5));
    box.isTrigger = true;
    // With triggers left out of queries, the same ray missing shows that the box has become a
    // trigger.
    Physics::SetQueriesHitTriggers(false);
    Step(2);
    EXPECT_FALSE(Physics::Raycast({-2, 0, 4}, {1, 0, 0}, 5));
}
