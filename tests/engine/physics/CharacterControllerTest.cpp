/*
 * Walks a capsule into a wall, along one and down onto a floor, then reads where it stopped and
 * which contact flags its moves gathered.
 */
#include "PhysicsFixture.h"

TEST_F(PhysicsFixture, ControllerDoesNotPassThroughAWallEvenWhenFast) {
    Box("Wall", {0, 0, 3}, {10, 4, 0.1f});
    // At 2 m/s the walk would cover 4 m and at 60 m/s 120 m, both well past the wall.
    for (float speed : {2.0f, 60.0f}) {
        SCOPED_TRACE(speed);
        Walker& player = Player({0, 0, 0}, {0, 0, speed});
        RunSeconds(2);
        // Capsule radius 0.5 in front of the wall's face at 2.95.
        EXPECT_LT(player.transform().position().z, 2.45f + 1e-3f);
        EXPECT_GT(player.transform().position().z, 2.3f);
        EXPECT_TRUE(player.flags & CollisionSides);
        // Takes this player out of the way, since the next one starts behind it on the same line.
        player.gameObject().SetActive(false);
    }
}

TEST_F(PhysicsFixture, ControllerSlidesAlongAWall) {
    Box("Wall", {0, 0, 3}, {20, 4, 0.2f});
    Walker& player = Player({0, 0, 0}, {2, 0, 2});
    RunSeconds(3);
    const Vector3 at = player.transform().position();
    EXPECT_LT(at.z, 2.4f + 1e-3f);
    EXPECT_GT(at.x, 5.5f);  // kept its sideways part all along
}

TEST_F(PhysicsFixture, ControllerLandsOnTheFloorAndIgnoresTriggers) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Box("Zone", {0, 1, 0}, {4, 1, 4}, true);
    Walker& player = Player({0, 4, 0}, {0, -5, 0});
    // Unhindered it would fall 10 m; a solid Zone, whose top is at 1.5, would hold it at 2.5.
    RunSeconds(2);
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.05f);  // half its height above the floor
    EXPECT_TRUE(player.GetController().isGrounded());
}
