/*
 * Small value types for positions, directions and angle triples: the arithmetic operators return
 * new values, and the compound ones change their left side. The length functions build on each
 * other, as Distance subtracts and takes Magnitude, while Normalized and MoveTowards divide by a
 * length and so deal with a zero one first. Whatever needs a square root is left out of constexpr.
 */
#pragma once
// Plain 2D/3D vectors in the engine's left-handed, Y-up, Z-forward space.
#include <cmath>

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Compares the components exactly, so two results that differ only by rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root where lengths are only compared: (3, 4, 0) gives 25 here and 5 from
    // Magnitude.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        const float m = Magnitude();
        // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing,
        // so callers can't count on a result of length 1.
        return m > 1e-5f ? *this / m : Vector3{};
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: right by up gives forward (0, 0, 1), up by right
    // gives back.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep);

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Goes at most maxStep along the straight line and returns the target itself once it is within
// reach, so repeated steps end exactly on it. From (0, 0, 0) to (3, 4, 0) with a step of 2 the
// distance is 5 and the result (1.2, 1.6, 0). A negative step moves away from the target.
inline Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxStep) {
    const Vector3 delta = target - current;
    const float distance = delta.Magnitude();
    // The separate zero test matters for a negative maxStep, where the second test fails and the
    // division below would be by zero.
    if (distance == 0.0f || distance <= maxStep) return target;
    return current + delta / distance * maxStep;
}
