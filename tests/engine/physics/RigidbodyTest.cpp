/*
 * Checks how forces, gravity, teleporting and added or removed bodies change a Rigidbody. The
 * explosion formula is tested on its own as a static function, without an engine; the other tests
 * queue a force or change a body, step the engine and compare velocity or position. Gravity is
 * switched off where it would blur the expected numbers.
 */
#include "PhysicsFixture.h"

namespace {
struct ExplosionCase {
    const char* what;
    float power, radius, upwards;
    Vector3 centre, body, expected;
};
}  // namespace

// The power falls off with the distance from the real centre, while the direction is taken from
// the centre lowered by the modifier. In the lifted row the distance is 3 of 5, leaving 10 * 0.4 =
// 4; the direction from (0, -4, 0) to (3, 0, 0) is (0.6, 0.8, 0), which gives (2.4, 3.2, 0).
TEST(ExplosionForce, DirectionAndFalloff) {
    const ExplosionCase cases[] = {
        {"halfway out: half the power, away from the centre", 10, 5, 0, {0, 0, 0}, {0, 0, 2.5f}, {0, 0, 5}},
        {"beyond the radius: nothing", 10, 5, 0, {0, 0, 0}, {0, 0, 5.5f}, {0, 0, 0}},
        {"radius 0: full power at any distance", 10, 0, 0, {0, 0, 0}, {0, 0, 50}, {0, 0, 10}},
        {"lifted: from the centre lowered by the modifier", 10, 5, 4, {0, 0, 0}, {3, 0, 0}, {2.4f, 3.2f, 0}},
        {"at the centre with lift: straight up", 10, 5, 3, {1, 1, 1}, {1, 1, 1}, {0, 10, 0}},
        {"at the centre without lift: nothing", 10, 5, 0, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
        {"a negative radius reaches nothing", 10, -1, 0, {0, 0, 0}, {0, 0, 0.5f}, {0, 0, 0}},
    };
    for (const ExplosionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 force = Rigidbody::ExplosionForce(c.power, c.centre, c.radius, c.upwards, c.body);
        EXPECT_NEAR(force.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(force.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(force.z, c.expected.z, 1e-4f);
    }
}

class RigidbodyTest : public PhysicsFixture {
protected:
    // Mass and gravity are set while the object is inactive, so the body enters the world with
    // them.
    Rigidbody& Body(Vector3 position, float mass, bool gravity) {
        GameObject& object = Object("Body", nullptr, false);
        object.transform().SetPosition(position);
        Rigidbody& body = Add<Rigidbody>(object);
        body.mass = mass;
        body.useGravity = gravity;
        Add<SphereCollider>(object);
        object.SetActive(true);
        return body;
    }
};

TEST_F(RigidbodyTest, ExplosionForceActsOverOneFixedStep) {
    Rigidbody& body = Body({0, 0, 2.5f}, 2, false);
    body.AddExplosionForce(10, {0, 0, 0}, 5, 0);
    Step(2);  // the first fixed step falls in the second frame
    // 5 N on 2 kg for 0.02 s.
    EXPECT_NEAR(body.velocity().z, 0.05f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 0, 1e-5f);
    // Were the force still acting, ten more frames would raise the speed.
    Step(10);
    EXPECT_NEAR(body.velocity().z, 0.05f, 1e-4f);  // a force, not a push kept up
}

TEST_F(RigidbodyTest, ForceModesScaleByMassOrNot) {
    Rigidbody& body = Body({0, 0, 0}, 2, false);
    // An impulse is divided by the mass, 4 / 2 = 2. A velocity change is taken as it is. An
    // acceleration ignores the mass but lasts one fixed step, 50 * 0.02 = 1.
    body.AddForce({4, 0, 0}, ForceMode::Impulse);
    body.AddForce({0, 3, 0}, ForceMode::VelocityChange);
    body.AddForce({0, 0, 50}, ForceMode::Acceleration);
    Step(2);
    EXPECT_NEAR(body.velocity().x, 2, 1e-4f);
    EXPECT_NEAR(body.velocity().y, 3, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 1, 1e-4f);
}

TEST_F(RigidbodyTest, GravityMovesDynamicBodiesOnlyAndTransformsFollow) {
    Rigidbody& falling = Body({0, 10, 0}, 1, true);
    Rigidbody& held = Body({5, 10, 0}, 1, true);
    held.isKinematic = true;
    RunSeconds(1);
    // About half of g in one second, give or take the first frame without a step.
    EXPECT_NEAR(falling.gameObject().transform().position().y, 10 - 0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(falling.velocity().y, -9.81f, 0.3f);
    EXPECT_EQ(held.gameObject().transform().position(), (Vector3{5, 10, 0}));
}

TEST_F(RigidbodyTest, ScriptsCanTeleportADynamicBody) {
    Rigidbody& body = Body({0, 0, 0}, 1, false);
    body.SetVelocity({1, 0, 0});
    Step(2);
    // The position written here has to win over the one the simulation holds, without costing the
    // body its speed.
    body.gameObject().transform().SetPosition({0, 20, 0});
    Step(2);
    EXPECT_NEAR(body.gameObject().transform().position().y, 20, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1, 1e-4f);
}

TEST_F(RigidbodyTest, ABodyAddedLaterTakesTheCollidersBelowItAndReleasesThemWhenRemoved) {
    GameObject& crate = Box("Crate", {0, 5, 0}, {1, 1, 1}).gameObject();
    Box("Lid", {0, 5.75f, 0}, {1, 0.5f, 1}, false, 0, &crate);
    // Both boxes are already in the world by themselves; adding the body gathers them, which the
    // ray sees without a step.
    Rigidbody& body = Add<Rigidbody>(crate);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Lid");
    EXPECT_EQ(hit.gameObject, &crate);
    RunSeconds(0.5);
    const float fallen = crate.transform().position().y;
    // Free fall for half a second is about 1.23 m, from 5 down to roughly 3.77.
    EXPECT_LT(fallen, 4.0f);  // both boxes fall together as one body
    EXPECT_NEAR(crate.FindChild("Lid")->transform().position().y, fallen + 0.75f, 1e-4f);
    body.isKinematic = true;  // held: it stops where it is
    RunSeconds(0.5);
    EXPECT_NEAR(crate.transform().position().y, fallen, 1e-4f);
    // The Lid stays where it was and stays hittable, but belongs to no body any more.
    Behaviour::Destroy(body);
    Step(2);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Lid");
    EXPECT_EQ(hit.rigidbody, nullptr);
}
