/*
 * Forwards to the inline ease curves and ignores the period.
 */
#include "engine/services/TweenCurves.h"

namespace Tweens {
float Evaluate(Ease ease, float u, float overshoot, float /*period*/) { return tween_curves::Evaluate(ease, u, overshoot); }
}  // namespace Tweens
