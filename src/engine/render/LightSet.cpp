/*
 * Turns the scene's lights into shader-ready samples and picks the nearest ones for an object.
 * Collect runs first in a frame, and Pick then returns indices into samples(), which the next
 * Collect makes stale.
 */
#include "engine/render/LightSet.h"

#include <cmath>
#include <cstdint>

#include "engine/render/LinearColor.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Transform.h"

namespace {
// Scrambles an integer into a repeatable value in 0..1; the unsigned arithmetic wraps by design.
float Hash(int32_t n) {
    uint32_t x = static_cast<uint32_t>(n) * 747796405u + 2891336453u;
    x = ((x >> ((x >> 28u) + 4u)) ^ x) * 277803737u;
    return static_cast<float>((x >> 22u) ^ x) / 4294967295.0f;
}
}  // namespace

float LightSet::Noise(float t) {
    const float cell = std::floor(t);
    // The curve is level at both ends, so neighbouring cells join without a kink: f = 0.25 gives
    // 0.156. Using floor keeps f in 0..1 for negative t too.
    const float f = t - cell, smooth = f * f * (3 - 2 * f);
    const auto i = static_cast<int32_t>(cell);
    return Hash(i) + (Hash(i + 1) - Hash(i)) * smooth;
}

void LightSet::Collect(std::span<const Light* const> lights, double time) {
    samples_.clear();
    for (const Light* light : lights) {
        const Transform& transform = light->transform();
        const Vector3 p = transform.position();
        // Each light's own place along the noise, from where it stands.
        const float offset = p.x * 12.9f + p.z * 7.3f + p.y * 3.1f;
        // A slow and a fast wave, weighted to sum to 1, so the result stays in 0..1.
        const float wave = Noise(static_cast<float>(time) * 9.0f + offset) * 0.6f +
                           Noise(static_cast<float>(time) * 23.0f + offset * 1.7f) * 0.4f;
        // At flicker 1 the light dips to 30% of its intensity at most; at 0 it is steady.
        const float strength = light->intensity * (1.0f - light->flicker * 0.7f * wave);
        // Skipped lights leave no gap, so sample indices need not match those of `lights`.
        if (strength <= 0) continue;
        LightSample sample;
        sample.range = light->range;
        sample.position = {p.x, p.y, p.z, 1.0f / light->range};
        const glm::vec3 linear = ToLinear(light->color);
        sample.color = {linear * strength, 1};
        if (light->kind == LightKind::Spot) {
            const Vector3 d = transform.forward();
            // The cone angle is the full opening: 60 degrees gives cos(30°) = 0.866.
            sample.spot = {d.x, d.y, d.z, std::cos(light->spotAngle * 0.5f * 3.14159265f / 180.0f)};
        } else {
            sample.spot = {0, -1, 0, -2};
        }
        samples_.push_back(sample);
    }
}

int LightSet::Pick(glm::vec3 centre, float radius, std::array<int, kPerObject>& out) const {
    std::array<float, kPerObject> nearest{};
    int count = 0;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const LightSample& s = samples_[i];
        const glm::vec3 d = glm::vec3(s.position) - centre;
        // Spheres that just touch still count: range 5 and radius 1 keep a light at distance 6.
        const float reach = s.range + radius;
        const float distance2 = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance2 > reach * reach) continue;
        // Insertion into the short list, nearest first.
        int at = count < kPerObject ? count++ : kPerObject;
        if (at == kPerObject) {
            // When the list is full, only a strictly nearer light replaces the last, so ties keep
            // the earlier one.
            if (distance2 >= nearest[kPerObject - 1]) continue;
            at = kPerObject - 1;
        }
        // Shifts farther entries back: putting 4 into squared distances {1, 9} gives {1, 4, 9}.
        while (at > 0 && nearest[static_cast<std::size_t>(at - 1)] > distance2) {
            nearest[static_cast<std::size_t>(at)] = nearest[static_cast<std::size_t>(at - 1)];
            out[static_cast<std::size_t>(at)] = out[static_cast<std::size_t>(at - 1)];
            --at;
        }
        nearest[static_cast<std::size_t>(at)] = distance2;
        out[static_cast<std::size_t>(at)] = static_cast<int>(i);
    }
    // Slots of `out` from this count on are left untouched.
    return count;
}
