/*
 * Holds a rotation as four plain floats and composes rotations or turns vectors with `*`. The
 * arithmetic assumes unit length but the constructor does not enforce it, so values built from raw
 * components should pass through Normalized first.
 */
#pragma once
// Unit quaternions for rotations. Euler angles are in degrees and applied Z, then X, then Y.
#include "platform/Vector3.h"

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Flipping the vector part inverts a rotation only at unit length.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);

    // Each axis in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;

    // `a * b` applies b first, then a. The product is not renormalized, so long chains drift from
    // unit length through rounding.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Compares components exactly: q and -q differ here although Angle between them is 0, up to
    // rounding.
    bool operator==(const Quaternion&) const = default;
};
