/*
 * Clamping, interpolation, wrapping and colour conversion on plain floats, without shared state.
 * Repeat is the base for PingPong and DeltaAngle, so its treatment of negative input carries into
 * both.
 */
#pragma once
// Scalar helpers with the engine's exact rounding and wrapping rules.
#include <cmath>
#include <cstdint>

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

// NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Abs(float v) { return std::fabs(v); }
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }

inline float Repeat(float t, float length) {
    // Floor rounds down, so negatives wrap upward: Repeat(-30, 360) is -30 + 360 = 330. The clamp
    // absorbs rounding error, so the result can equal length; a zero length gives NaN.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    // PingPong(5, 3) wraps to 5 within 6, then gives 3 - |5 - 3| = 1.
    return length - std::fabs(Repeat(t, length * 2.0f) - length);
}
inline float MoveTowards(float current, float target, float maxStep) {
    // Landing exactly on the target prevents overshoot and jitter around it.
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}
inline float LinearToGammaSpace(float v) {
    if (v <= 0.0f) return 0.0f;
    if (v <= 0.0031308f) return 12.92f * v;
    if (v < 1.0f) return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    return std::pow(v, 1.0f / 2.2f);
}
inline int FloorToInt(float x) { return static_cast<int>(std::floor(x)); }
// Halves go to the even neighbour.
inline int RoundToInt(float x) { return static_cast<int>(std::nearbyint(x)); }
// Signed difference between two angles, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
}  // namespace Mathf
