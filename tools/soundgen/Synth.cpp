/*
 * Generates and combines mono float buffers at kSampleRate. Tone and NoiseSweep create layers,
 * MixAt sums them without limiting, and Finish scales the sum to its final level, so it belongs
 * after the last mix.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "WavWriter.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Truncates to whole samples: 0.05 s gives 1102, not 1102.5. Seconds must not be negative.
std::size_t Count(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }

// A 5 ms attack keeps tone onsets from clicking.
double Envelope(double t, double decay) {
    const double attack = std::min(1.0, t / 0.005);
    return attack * std::exp(-decay * t);
}
}  // namespace

float Noise::Next() {
    // Xorshift never leaves a zero state, which is why the constructor replaces a zero seed with
    // 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

Samples Silence(double seconds) { return Samples(Count(seconds), 0.0f); }

Samples Tone(double seconds, double from, double to, double decay, float gain) {
    Samples out(Count(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double frequency = from + (to - from) * t / seconds;
        // Phase is accumulated because sin(2 * pi * f(t) * t) would sweep twice as far: 1800 to
        // 1200 Hz would end at 600.
        phase += kTwoPi * frequency / kSampleRate;
        out[i] = static_cast<float>(gain * Envelope(t, decay) * std::sin(phase));
    }
    return out;
}

Samples NoiseSweep(double seconds, double from, double to, double decay, float gain, std::uint32_t seed) {
    Samples out(Count(seconds));
    Noise noise(seed);
    double low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double cutoff = from + (to - from) * t / seconds;
        // The smoothing factor stays between 0 and 1 and grows with the cut-off: about 0.43 at
        // 2000 Hz, 0.82 at 6000 Hz.
        const double k = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
        low += k * (noise.Next() - low);
        out[i] = static_cast<float>(gain * Envelope(t, decay) * low);
    }
    return out;
}

void MixAt(Samples& into, const Samples& part, double at) {
    const std::size_t start = Count(at);
    // The two arguments must be different buffers, as growing one would also change the other's
    // size.
    if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0f);
    for (std::size_t i = 0; i < part.size(); ++i) into[start + i] += part[i];
}

void Finish(Samples& clip, float peak) {
    float loudest = 0;
    for (float sample : clip) loudest = std::max(loudest, std::fabs(sample));
    // A silent clip skips scaling, which would divide by zero.
    if (loudest > 0)
        for (float& sample : clip) sample *= peak / loudest;
    // Capped at half the clip so the two fades never overlap.
    const std::size_t fade = std::min(clip.size() / 2, Count(0.01));
    for (std::size_t i = 0; i < fade; ++i) {
        const auto gain = static_cast<float>(i) / static_cast<float>(fade);
        clip[i] *= gain;
        clip[clip.size() - 1 - i] *= gain;
    }
}
