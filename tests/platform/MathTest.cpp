/*
 * Pins down the conventions of the math types with hand-worked values: wrapping, rounding, the
 * gamma curve, stepping towards a point and the order of rotations. The tests share no state and
 * can run in any order. Results that pass through inexact float arithmetic are compared within a
 * tolerance, while integers and exact stops are compared for equality.
 */
#include <gtest/gtest.h>

#include "platform/Mathf.h"
#include "platform/Quaternion.h"
#include "platform/Vector3.h"

TEST(Mathf, RepeatAndPingPongWrapIntoTheirRange) {
    struct Case { float t, length, repeat, pingPong; };
    // Repeat restarts at each length and PingPong turns back, so 1.25 over length 1 gives 0.25 and
    // 0.75. A negative -0.25 wraps up to 0.75 in Repeat but mirrors to 0.25 in PingPong.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 0.0f}, {0.25f, 1.0f, 0.25f, 0.25f}, {1.25f, 1.0f, 0.25f, 0.75f},
        {2.5f, 1.0f, 0.5f, 0.5f}, {-0.25f, 1.0f, 0.75f, 0.25f}, {3.0f, 2.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-6f) << "t=" << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-6f) << "t=" << c.t;
    }
}

TEST(Mathf, RoundingRules) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(2.9f), 2);
    // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4; rounding halves away from
    // zero would give 3 for the first.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::RoundToInt(2.6f), 3);
}

TEST(Mathf, LinearToGammaFollowsEachSegment) {
    // Negative input clamps to 0. The next three values fall on the linear part, the power curve
    // below 1 and the plain 1/2.2 power above 1.
    EXPECT_EQ(Mathf::LinearToGammaSpace(-1.0f), 0.0f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.002f), 12.92f * 0.002f, 1e-7f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.5f), 1.055f * std::pow(0.5f, 1 / 2.4f) - 0.055f, 1e-6f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(4.0f), std::pow(4.0f, 1 / 2.2f), 1e-5f);
}

TEST(Vector3, MoveTowardsStopsAtTheTarget) {
    // The target lies exactly 5 away, so a step of 5 lands on it, 10 must not overshoot, and 2.5
    // covers half.
    const Vector3 target{3, 4, 0};
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, target, 5.0f), target);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, target, 10.0f), target);
    // No distance and no step: dividing by the zero length here would give NaN instead of the
    // target.
    EXPECT_EQ(Vector3::MoveTowards(target, target, 0.0f), target);
    const Vector3 partway = Vector3::MoveTowards({0, 0, 0}, target, 2.5f);
    EXPECT_NEAR(partway.x, 1.5f, 1e-6f);
    EXPECT_NEAR(partway.y, 2.0f, 1e-6f);
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case { Vector3 set, read; };
    const Case cases[] = {
        {{-10, 0, 0}, {350, 0, 0}}, {{0, 90, 0}, {0, 90, 0}}, {{0, -90, 0}, {0, 270, 0}},
        {{30, 45, 60}, {30, 45, 60}}, {{0, 0, 360}, {0, 0, 0}}, {{10, 200, 0}, {10, 200, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 read = Quaternion::Euler(c.set).EulerAngles();
        EXPECT_NEAR(read.x, c.read.x, 1e-3f) << c.set.x << "," << c.set.y << "," << c.set.z;
        EXPECT_NEAR(read.y, c.read.y, 1e-3f) << c.set.x << "," << c.set.y << "," << c.set.z;
        EXPECT_NEAR(read.z, c.read.z, 1e-3f) << c.set.x << "," << c.set.y << "," << c.set.z;
    }
}

TEST(Quaternion, AppliesZThenXThenY) {
    // Rolling first keeps forward; pitching then turns it down; yawing last swings it sideways.
    const Vector3 forward = Quaternion::Euler(90, 90, 45) * Vector3::forward();
    // The pitch puts forward on the yaw axis, so the yaw leaves it at (0, -1, 0). Yawing before
    // pitching would end at (1, 0, 0).
    EXPECT_NEAR(forward.x, 0, 1e-5f);
    EXPECT_NEAR(forward.y, -1, 1e-5f);
    const Vector3 turned = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(turned.x, 1, 1e-5f);
    EXPECT_NEAR(turned.z, 0, 1e-5f);
    const Vector3 up = Quaternion::Euler(0, 90, 90) * Vector3::up();
    EXPECT_NEAR(up.z, 1, 1e-5f);  // roll tips up to -x, the yaw turns -x into +z
}
