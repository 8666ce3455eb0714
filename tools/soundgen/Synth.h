#pragma once
// The few building blocks the clips are made of: tones with envelopes, filtered noise and mixing.
// Noise comes from a fixed-seed generator so every run writes the same samples.
#include <cstdint>
#include <vector>

using Samples = std::vector<float>;

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    // White noise in [-1, 1].
    float Next();

private:
    std::uint32_t state_;
};

Samples Silence(double seconds);
// A sine sweeping linearly from `from` to `to` Hz, with a short attack and an exponential decay.
Samples Tone(double seconds, double from, double to, double decay, float gain);
// Noise through a one-pole low-pass whose cut-off sweeps from `from` to `to` Hz.
Samples NoiseSweep(double seconds, double from, double to, double decay, float gain, std::uint32_t seed);
// Adds `part` into `into` starting at `at` seconds, growing `into` as needed.
void MixAt(Samples& into, const Samples& part, double at);
// Scales the clip so its loudest sample is `peak`, and fades both ends to avoid clicks.
void Finish(Samples& clip, float peak);
