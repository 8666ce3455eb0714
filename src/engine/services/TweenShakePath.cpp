/*
 * Builds a random shake as a list of offsets with normalised end times, then samples it by linear
 * interpolation. BuildShakePath fills both lists to the same length, and SampleShakePath relies on
 * that and on the times rising to 1. The path starts from an unstored zero offset and its last
 * point is zero, so a shake ends where it began.
 */
#include "engine/services/TweenShakePath.h"

#include <algorithm>
#include <cmath>

#include "engine/services/TweenSystem.h"
#include "platform/Quaternion.h"
#include "platform/Random.h"

namespace {
// A uniform height z with a uniform angle spreads directions evenly over the unit sphere; max
// keeps rounding from giving sqrt a negative number.
Vector3 RandomDirection() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = Random::Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Some unit vector at right angles to `v` (v is a unit vector).
Vector3 Perpendicular(Vector3 v) {
    // The cross product of parallel vectors is zero and has no direction, so a vector lying close
    // to the x axis is crossed with up instead of right.
    const Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(v, other).Normalized();
}

// About 180 degrees from the last direction, turned by up to `randomness` degrees about a random
// axis across it.
Vector3 NextDirection(Vector3 last, float randomness) {
    const Vector3 back = -last;
    const Vector3 across = Perpendicular(back);
    const float spin = Random::Range(0.0f, 360.0f);
    // Spinning `across` about `back` keeps it at right angles to `back`, so the turn below tilts
    // the direction by its full angle. A randomness of 0 gives an exact reversal.
    const Vector3 axis = Quaternion::AngleAxis(spin, back) * across;
    const float turn = Random::Range(-randomness, randomness);
    return (Quaternion::AngleAxis(turn, axis) * back).Normalized();
}
}  // namespace

void BuildShakePath(float duration, const TweenShake& shake, std::vector<Vector3>& points, std::vector<float>& times) {
    // A vibrato of 10 over 0.5 seconds gives 5 points. At least 2 are needed for one swing before
    // the final rest, and to keep count - 1 from being a zero divisor.
    const int count = std::max(2, static_cast<int>(static_cast<float>(shake.vibrato) * duration));
    points.resize(static_cast<std::size_t>(count));
    times.resize(static_cast<std::size_t>(count));
    Vector3 direction = RandomDirection();
    float weights = 0;
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        // With fade-out the swings shrink linearly towards the end and the legs lengthen.
        const float fade = shake.fadeOut ? static_cast<float>(count - 1 - i) / static_cast<float>(count - 1) : 1.0f;
        if (i > 0) direction = NextDirection(direction, shake.randomness);
        points[static_cast<std::size_t>(i)] = last ? Vector3{} : direction * (shake.strength * fade);
        // With 5 points and fade-out the legs weigh 1, 1.25, 1.5, 1.75 and 2, so the running sums
        // 1, 2.25, 3.75, 5.5 and 7.5 become times of about 0.13, 0.3, 0.5, 0.73 and 1.
        weights += shake.fadeOut ? 1.0f + static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        times[static_cast<std::size_t>(i)] = weights;
    }
    for (float& t : times) t /= weights;
    times.back() = 1;
}

Vector3 SampleShakePath(const std::vector<Vector3>& points, const std::vector<float>& times, float u) {
    if (points.empty()) return {};
    // Finds the first leg that ends at or after u. With the times 0.133, 0.3 and so on, u = 0.2
    // falls in leg 1, 40% of the way from the first point to the second.
    const auto next = std::lower_bound(times.begin(), times.end(), u);
    if (next == times.end()) return points.back();
    const std::size_t i = static_cast<std::size_t>(next - times.begin());
    const float startTime = i == 0 ? 0.0f : times[i - 1];
    const Vector3 from = i == 0 ? Vector3{} : points[i - 1];
    const float span = times[i] - startTime;
    // A leg of no length jumps to its end point instead of dividing by zero.
    const float t = span > 0 ? (u - startTime) / span : 1.0f;
    return Vector3::Lerp(from, points[i], t);
}
