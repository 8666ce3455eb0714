/*
 * Checks how transforms combine through a parent chain, how `LookAt` turns them, and how angles
 * read back. Objects come from the engine fixture, and poses are set through local or world
 * setters and read through the other side. Most checks allow a small tolerance; the last test
 * compares two ways of turning with no tolerance of its own.
 */
#include "support/EngineFixture.h"

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, ChildPositionFollowsParentRotationAndScale) {
    GameObject& parent = Object("Parent");
    GameObject& child = Object("Child", &parent);
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then offset: (0, 0, 1) doubles to (0, 0, 2), the quarter turn about y
    // carries it to (2, 0, 0), and the parent's 10 makes x 12.
    const Vector3 world = child.transform().position();
    EXPECT_NEAR(world.x, 12, 1e-5f);
    EXPECT_NEAR(world.z, 0, 1e-5f);

    // Setting a world position has to undo the parent's scale, so a height of 5 is stored as 2.5.
    child.transform().SetPosition({10, 5, 0});
    EXPECT_NEAR(child.transform().localPosition().y, 2.5f, 1e-5f);
    EXPECT_NEAR(child.transform().position().y, 5, 1e-5f);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject& eye = Object("Eye");
    eye.transform().SetPosition({1, 0, 1});
    eye.transform().LookAt({1, 0, 11});
    EXPECT_NEAR(eye.transform().forward().z, 1, 1e-5f);
    eye.transform().LookAt({-4, 0, 1});
    EXPECT_NEAR(eye.transform().forward().x, -1, 1e-5f);
    // Facing -x is a yaw of -90, which reads back as 270.
    EXPECT_NEAR(eye.transform().localEulerAngles().y, 270, 1e-3f);
}

TEST_F(TransformTest, LocalEulerReadBackWrapsNegativeAngles) {
    GameObject& door = Object("Door");
    door.transform().SetLocalEulerAngles({-10, 0, 0});
    EXPECT_NEAR(door.transform().localEulerAngles().x, 350, 1e-3f);
}

// The turn from a pose already at hand must leave the transform, and give back, exactly what LookAt
// followed by position() and rotation() would: the enemies' sight ray depends on it bit for bit.
TEST_F(TransformTest, LookAtFromAKnownPoseMatchesLookAtExactly) {
    struct Case {
        const char* name;
        int depth;  // parents above the eye
        Vector3 target;
    };
    const Case cases[] = {
        {"root", 0, {3, 1, 7}},
        {"under a turned, scaled parent", 1, {-2, 4, 5}},
        {"two levels down", 2, {8, -1, -3}},
        {"target where the eye is (no turn)", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a fresh chain with fixed local poses, so two calls give identical eyes. Depth 0
        // leaves the parent null and the eye becomes a root; uneven scales and turns make the
        // deeper cases harder.
        auto build = [&](const char* prefix) {
            GameObject* parent = nullptr;
            for (int i = 0; i < c.depth; ++i) {
                GameObject& level = Object(prefix, parent);
                level.transform().SetLocalPosition({1.5f * static_cast<float>(i + 1), 0.25f, -2});
                level.transform().SetLocalEulerAngles({10, 35.0f * static_cast<float>(i + 1), 5});
                level.transform().SetLocalScale({1.5f, 0.5f, 2});
                parent = &level;
            }
            GameObject& eye = Object(prefix, parent);
            eye.transform().SetLocalPosition({0.3f, 1.6f, 0.1f});
            eye.transform().SetLocalEulerAngles({0, 20, 0});
            return &eye.transform();
        };
        Transform& plain = *build("Plain");
        Transform& known = *build("Known");
        // A zero target marks the case where the eye looks at its own position, so no row can aim
        // at the world origin itself.
        const Vector3 target = c.target == Vector3{} ? plain.position() : c.target;
        plain.LookAt(target);
        // The pose is read before the turn, as the caller is expected to have it at hand.
        const Transform::Pose turned = known.LookAt(known.worldPose(), target);
        EXPECT_TRUE(known.localRotation() == plain.localRotation());
        EXPECT_TRUE(turned.rotation == plain.rotation());
        EXPECT_TRUE(turned.position == plain.position());
    }
}
