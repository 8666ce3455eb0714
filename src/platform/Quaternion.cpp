/*
 * Builds rotations from an angle and axis, Euler angles or a view direction, and measures, blends
 * or converts them back. Euler chains three AngleAxis results, while EulerAngles and LookRotation
 * pass through a 3x3 matrix indexed m[row][column], whose columns are the rotated x, y and z axes.
 * No function keeps state between calls.
 */
#include "platform/Quaternion.h"

#include <cmath>

#include "platform/Mathf.h"

namespace {
struct Matrix3 {
    float m[3][3];
};

// Needs a unit quaternion, since these formulas give a pure rotation only at length 1; EulerAngles
// normalises first.
Matrix3 ToMatrix(Quaternion q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
             {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
             {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// The trace equals 4w² - 1, so s is 4w in the first branch; the others solve for the largest of x,
// y and z, keeping the divisor away from zero. A half turn about x has diagonal 1, -1, -1, so s =
// sqrt(4) * 2 = 4 and the result is (1, 0, 0, 0).
Quaternion FromMatrix(const Matrix3& r) {
    const float trace = r.m[0][0] + r.m[1][1] + r.m[2][2];
    Quaternion q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(r.m[2][1] - r.m[1][2]) / s, (r.m[0][2] - r.m[2][0]) / s, (r.m[1][0] - r.m[0][1]) / s, 0.25f * s};
    } else if (r.m[0][0] > r.m[1][1] && r.m[0][0] > r.m[2][2]) {
        const float s = std::sqrt(1.0f + r.m[0][0] - r.m[1][1] - r.m[2][2]) * 2;
        q = {0.25f * s, (r.m[0][1] + r.m[1][0]) / s, (r.m[0][2] + r.m[2][0]) / s, (r.m[2][1] - r.m[1][2]) / s};
    } else if (r.m[1][1] > r.m[2][2]) {
        const float s = std::sqrt(1.0f + r.m[1][1] - r.m[0][0] - r.m[2][2]) * 2;
        q = {(r.m[0][1] + r.m[1][0]) / s, 0.25f * s, (r.m[1][2] + r.m[2][1]) / s, (r.m[0][2] - r.m[2][0]) / s};
    } else {
        const float s = std::sqrt(1.0f + r.m[2][2] - r.m[0][0] - r.m[1][1]) * 2;
        q = {(r.m[0][2] + r.m[2][0]) / s, (r.m[1][2] + r.m[2][1]) / s, 0.25f * s, (r.m[1][0] - r.m[0][1]) / s};
    }
    return q.Normalized();
}

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // The remainder keeps its sign, so -30 arrives here as -30 and leaves as 330.
    if (wrapped < 0) wrapped += 360.0f;
    // Values a hair below 360 come from rounding and read as 0.
    if (wrapped >= 359.9999f) wrapped = 0.0f;
    return wrapped;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    const Quaternion qx = AngleAxis(d.x, Vector3::right());
    const Quaternion qy = AngleAxis(d.y, Vector3::up());
    const Quaternion qz = AngleAxis(d.z, Vector3::forward());
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    const Matrix3 r = ToMatrix(Normalized());
    const float sinX = Mathf::Clamp(-r.m[1][2], -1.0f, 1.0f);
    float ex, ey, ez;
    // With x near ±90 degrees, y and z turn about one axis and can't be told apart, so the other
    // branch sets z to 0 and gives y the whole turn.
    if (std::fabs(sinX) < 0.99999f) {
        ex = std::asin(sinX);
        ey = std::atan2(r.m[0][2], r.m[2][2]);
        ez = std::atan2(r.m[1][0], r.m[1][1]);
    } else {
        ex = sinX > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        ey = std::atan2(-r.m[2][0], r.m[0][0]);
        ez = 0;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // An up parallel to f leaves no right axis, so world forward stands in for it.
    if (r.SqrMagnitude() == 0) r = Vector3::Cross(Vector3::forward(), f).Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    return FromMatrix({{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as the same rotation. A quarter turn apart gives d =
    // 0.7071, whose acos is 45 degrees, doubled to 90.
    const float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return 2.0f * std::acos(Mathf::Min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but blends along the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For close rotations sin(theta) nears zero, so a normalised linear blend avoids dividing by
    // it.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(d);
    const float sa = std::sin((1 - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}
