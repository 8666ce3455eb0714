/*
 * Holds a rotation as four floats, starting at identity, with the short arithmetic inline and the
 * trigonometric work defined in the .cpp. Unit length is not enforced: the constructor and
 * products keep whatever length results, and Normalized restores it.
 */
#pragma once
// Unit quaternions for rotations. Euler angles are in degrees and applied Z, then X, then Y.
#include <cmath>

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
    // Negating the vector part inverts the rotation only at unit length.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);

    // Each axis in [0, 360).
    Vector3 EulerAngles() const;
    // Inline, with operator*(Vector3): every transform walk calls them.
    Quaternion Normalized() const {
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        // A length this close to zero has no usable direction, and dividing by zero would spread
        // NaN.
        if (n < 1e-12f) return identity();
        return {x / n, y / n, z / n, w / n};
    }

    // a * b applies b first, then a, so the order matters.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Expands q * v * inverse(q) into two cross products, which holds for unit quaternions only.
    Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Compares components exactly, so q and -q differ although they rotate alike.
    bool operator==(const Quaternion&) const = default;
};
