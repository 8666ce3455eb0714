#pragma once
// The path of a position shake: offsets from the start position at given fractions of the duration.
#include <vector>

#include "platform/Vector3.h"

struct TweenShake;

// Fills `points` (offsets; the last is zero, so a shake ends where it began) and `times` (the
// fraction of the duration at which each point is reached, the last 1). Reuses their storage.
void BuildShakePath(float duration, const TweenShake& shake, std::vector<Vector3>& points, std::vector<float>& times);
// The offset at fraction `u`, linear between points (the first leg leaves from zero).
Vector3 SampleShakePath(const std::vector<Vector3>& points, const std::vector<float>& times, float u);
