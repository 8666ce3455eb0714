#pragma once
// The ease curves, inline for the tween loop. The flash family is a triangle wave of N legs (N the
// overshoot cut to an integer, at least 1) between the start and the end, with the in-quad, out-quad
// or linear shape in each leg: odd N ends at the end value, even N back at the start.
#include "platform/Tween.h"

namespace tween_curves {
inline float InQuad(float u) { return u * u; }
inline float OutQuad(float u) { return u * (2 - u); }

inline float Shaped(Ease ease, float t) {
    switch (ease) {
        case Ease::InFlash: return InQuad(t);
        case Ease::OutFlash: return OutQuad(t);
        default: return t;
    }
}

inline float FlashWave(Ease ease, float u, float overshoot) {
    const int legs = overshoot >= 1 ? static_cast<int>(overshoot) : 1;
    if (legs == 1) return Shaped(ease, u);
    const float scaled = u * static_cast<float>(legs);
    int leg = static_cast<int>(scaled);  // scaled >= 0: truncation is floor
    if (leg >= legs) leg = legs - 1;
    const float t = scaled - static_cast<float>(leg);
    // Outward legs rise from the start to the end, the legs back fall with the same shape.
    return leg % 2 == 0 ? Shaped(ease, t) : 1 - Shaped(ease, t);
}

// The period only matters for damped flashes; 0 (the default, and all the game uses) gives the
// undamped wave above, and other periods are treated alike.
// For `u` already in [0, 1].
inline float EvaluateUnit(Ease ease, float u, float overshoot) {
    switch (ease) {
        case Ease::Linear: return u;
        case Ease::InQuad: return InQuad(u);
        case Ease::Unset:
        case Ease::OutQuad: return OutQuad(u);
        case Ease::InOutQuad: return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::Flash: return FlashWave(ease, u, overshoot);
    }
    return u;
}

inline float Evaluate(Ease ease, float u, float overshoot) {
    if (!(u > 0)) u = 0;
    if (u > 1) u = 1;
    return EvaluateUnit(ease, u, overshoot);
}
}  // namespace tween_curves
