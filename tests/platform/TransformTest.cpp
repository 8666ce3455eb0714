/*
 * Checks how local and world poses convert into each other through a parent, how looking at a
 * point sets the heading, and in what range angles read back.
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
    // The local offset (0, 0, 1) is doubled by the parent's scale, turned from +z to +x by its 90
    // degree yaw, then added to x 10, giving x 12.
    const Vector3 world = child.transform().position();
    EXPECT_NEAR(world.x, 12, 1e-5f);
    EXPECT_NEAR(world.z, 0, 1e-5f);

    // Setting a world position divides out the parent's scale: 5 / 2 = 2.5.
    child.transform().SetPosition({10, 5, 0});
    EXPECT_NEAR(child.transform().localPosition().y, 2.5f, 1e-5f);
    EXPECT_NEAR(child.transform().position().y, 5, 1e-5f);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject& eye = Object("Eye");
    eye.transform().SetPosition({1, 0, 1});
    eye.transform().LookAt({1, 0, 11});
    EXPECT_NEAR(eye.transform().forward().z, 1, 1e-5f);
    // The target lies straight towards -x, a yaw of -90 that reads back as 270.
    eye.transform().LookAt({-4, 0, 1});
    EXPECT_NEAR(eye.transform().forward().x, -1, 1e-5f);
    EXPECT_NEAR(eye.transform().localEulerAngles().y, 270, 1e-3f);
}

TEST_F(TransformTest, LocalEulerReadBackWrapsNegativeAngles) {
    GameObject& door = Object("Door");
    door.transform().SetLocalEulerAngles({-10, 0, 0});
    EXPECT_NEAR(door.transform().localEulerAngles().x, 350, 1e-3f);
}
