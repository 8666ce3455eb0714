#pragma once
// This frame's lamps and candles in the form the shader takes, and the choice of the (at most
// eight) nearest that reach an object. Flicker follows a smooth noise curve through time, each light
// on its own stretch of it, so candles waver rather than strobe.
#include <array>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Light;

struct LightSample {
    glm::vec4 position;  // xyz, 1 / range
    glm::vec4 color;     // linear rgb times intensity and flicker
    glm::vec4 spot;      // direction, cosine of the cone's edge (-2: a point light)
    float range;
};

class LightSet {
public:
    static constexpr int kPerObject = 8;

    void Collect(std::span<const Light* const> lights, double time);
    // The nearest lights reaching a sphere; returns how many were written into `out`.
    int Pick(glm::vec3 centre, float radius, std::array<int, kPerObject>& out) const;
    const std::vector<LightSample>& samples() const { return samples_; }

    // Smooth noise in 0..1 along `t`.
    static float Noise(float t);

private:
    std::vector<LightSample> samples_;
};
