// escape_soundgen [FOLDER]: writes every clip the scenes name into FOLDER (content/sounds by default).
// The recipes are fixed and the noise is seeded, so the files come out the same on every run.
#include <cmath>
#include <cstdio>
#include <string>

#include "Synth.h"
#include "WavWriter.h"

namespace {
// Equal temperament: 12 semitones double the frequency, so Note(12) is 880 Hz and Note(-24) is 110
// Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A bell: a few inharmonic partials, the higher ones fading first.
Samples Bell(double seconds, double base, float gain) {
    Samples out;
    const double ratios[] = {1.0, 2.76, 5.4, 8.93};
    const double decays[] = {3.0, 5.0, 8.0, 12.0};
    const float gains[] = {1.0f, 0.45f, 0.25f, 0.12f};
    // All partials start together and differ only in decay. After 0.25 s the lowest is at about
    // 47% of its starting level and the highest at about 5%.
    for (int i = 0; i < 4; ++i) MixAt(out, Tone(seconds, base * ratios[i], base * ratios[i], decays[i], gain * gains[i]), 0);
    return out;
}

Samples ButtonClick() {
    Samples out = NoiseSweep(0.05, 6000, 2000, 90, 0.6f, 11);
    MixAt(out, Tone(0.05, 1800, 1200, 80, 0.5f), 0);
    return out;
}

Samples PlayClick() {
    Samples out = Tone(0.12, Note(3), Note(3), 25, 0.6f);
    // Starts 0.04 s before the first tone ends, so the two notes overlap; the clip grows to 0.28
    // s.
    MixAt(out, Tone(0.2, Note(10), Note(10), 18, 0.6f), 0.08);
    return out;
}

Samples EndPointChime() {
    Samples out = Bell(1.2, Note(7), 0.6f);
    MixAt(out, Bell(1.0, Note(14), 0.4f), 0.15);
    return out;
}

Samples LevelSuccess() {
    Samples out;
    const int steps[] = {3, 7, 10, 15};
    // Each bell rings for 0.9 s but the next enters after 0.14 s, so the notes pile up into a
    // chord.
    for (int i = 0; i < 4; ++i) MixAt(out, Bell(0.9, Note(steps[i]), 0.5f), 0.14 * i);
    return out;
}

// Falling minor steps over a low drone.
Samples LevelFailed() {
    Samples out = Tone(1.5, Note(-24), Note(-26), 1.5, 0.5f);
    const int steps[] = {0, -2, -5, -9};
    // Each step slides down one semitone. The last starts at 0.66 s and ends at 1.16 s, inside the
    // 1.5 s drone.
    for (int i = 0; i < 4; ++i) MixAt(out, Tone(0.5, Note(steps[i]), Note(steps[i] - 1), 5, 0.5f), 0.22 * i);
    return out;
}

Samples Pick() {
    Samples out = Tone(0.15, Note(12), Note(19), 20, 0.6f);
    MixAt(out, Tone(0.12, Note(24), Note(24), 30, 0.3f), 0.05);
    return out;
}

// Wood rubbing on a hinge: a train of short friction bursts whose rate wanders slowly.
Samples DoorCreak() {
    Samples out;
    double t = 0;
    int burst = 0;
    while (t < 1.1) {
        // The swings of 25 and 10 add up to no more than the base of 35, which keeps the rate from
        // going negative and t from stepping backwards. At t = 0 the next burst follows after 1/35
        // s.
        const double rate = 35 + 25 * std::sin(t * 5.0) + 10 * std::sin(t * 13.0);
        // A new seed for each burst keeps the noise from repeating identically.
        MixAt(out, NoiseSweep(0.012, 2500, 900, 150, 0.5f, 100 + burst), t);
        MixAt(out, Tone(0.015, 420 + 80 * std::sin(t * 4), 380, 120, 0.3f), t);
        t += 1.0 / rate;
        ++burst;
    }
    // Mixing in silence changes no sample; it only lengthens the clip by 0.1 s past the time the
    // next burst would have had.
    MixAt(out, Silence(0.1), t);
    return out;
}

Samples Thump(double at, std::uint32_t seed) {
    // The delay is built into the returned clip as leading silence, so callers mix the result at
    // 0.
    Samples out = Silence(at);
    MixAt(out, Tone(0.18, 110, 60, 22, 0.8f), at);
    MixAt(out, NoiseSweep(0.08, 1500, 300, 40, 0.4f, seed), at);
    return out;
}

// A handle tried twice against a locked bolt.
Samples DoorLocked() {
    Samples out = Thump(0, 21);
    // Mixed at 0 because this thump already carries its 0.22 s delay. The two bells follow their
    // thumps by 0.02 s each.
    MixAt(out, Thump(0.22, 22), 0);
    MixAt(out, Bell(0.3, 900, 0.15f), 0.02);
    MixAt(out, Bell(0.3, 950, 0.15f), 0.24);
    return out;
}

// Metal jaws slamming shut.
Samples TrapClank() {
    Samples out = NoiseSweep(0.1, 8000, 1000, 35, 0.7f, 31);
    MixAt(out, Bell(0.7, 520, 0.5f), 0);
    MixAt(out, Bell(0.5, 1330, 0.3f), 0.01);
    MixAt(out, Tone(0.2, 90, 50, 20, 0.6f), 0);
    return out;
}

Samples TrapSnap() {
    Samples out = NoiseSweep(0.04, 9000, 4000, 120, 0.9f, 41);
    MixAt(out, Thump(0.03, 42), 0);
    return out;
}

// A spring released: a tone whose pitch wobbles as it dies away.
Samples TrapSpring() {
    Samples out;
    const double seconds = 0.8;
    // Only the length of this buffer is used, as the loop overwrites each sample. Tone can sweep
    // only in a straight line, so the wobble is computed here.
    Samples tone = Tone(seconds, 1, 1, 4, 0.6f);
    double phase = 0;
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Wobbles nine times a second around 220 Hz, by up to 120 Hz at first and less as the
        // exponential shrinks.
        const double frequency = 220 + 120 * std::sin(6.283185307 * 9 * t) * std::exp(-3 * t);
        phase += 6.283185307 * frequency / kSampleRate;
        tone[i] = static_cast<float>(0.6 * std::exp(-4 * t) * std::sin(phase));
    }
    MixAt(out, tone, 0);
    MixAt(out, NoiseSweep(0.05, 5000, 1500, 60, 0.4f, 51), 0);
    return out;
}

// A scream: breathy noise whose brightness rises then falls, over a voiced tone with vibrato.
Samples Scream(double pitch, double seconds, std::uint32_t seed) {
    Samples out = NoiseSweep(seconds * 0.5, 800, 4500, 0.5, 0.6f, seed);
    // The second half takes over where the first stops, with its own seed so that the noise does
    // not repeat.
    MixAt(out, NoiseSweep(seconds * 0.5, 4500, 700, 3, 0.6f, seed + 1), seconds * 0.5);
    Samples voice(static_cast<std::size_t>(seconds * kSampleRate));
    double phase = 0;
    for (std::size_t i = 0; i < voice.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Climbs from 0 to 1 over the first 30% of the clip, then eases down to 0.72 at the end.
        // With a pitch of 620 the voice goes from 496 to 713 and back to about 652 Hz, before the
        // 3% vibrato.
        const double rise = t < seconds * 0.3 ? t / (seconds * 0.3) : 1.0 - 0.4 * (t - seconds * 0.3) / seconds;
        const double frequency = pitch * (0.8 + 0.35 * rise) * (1 + 0.03 * std::sin(6.283185307 * 6.5 * t));
        phase += 6.283185307 * frequency / kSampleRate;
        // The last 20% fades linearly to zero.
        const double tail = t > seconds * 0.8 ? (seconds - t) / (seconds * 0.2) : 1.0;
        // The overtones use multiples of the same phase, so they stay in tune with the fundamental
        // through the vibrato.
        const double wave = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase);
        voice[i] = static_cast<float>(0.35 * std::min(1.0, t / 0.04) * tail * wave);
    }
    MixAt(out, voice, 0);
    return out;
}

// A low growl rising into a hiss.
Samples NunAttack() {
    Samples out = Tone(0.9, 70, 95, 1.5, 0.6f);
    MixAt(out, Tone(0.9, 141, 190, 2, 0.3f), 0);
    // Starting 0.1 s late, the hiss outlasts both tones and stretches the clip to 1.0 s.
    MixAt(out, NoiseSweep(0.9, 300, 6000, 1.2, 0.5f, 61), 0.1);
    return out;
}

Samples Footsteps() {
    Samples out;
    for (int i = 0; i < 4; ++i) {
        MixAt(out, Tone(0.1, 95, 60, 35, 0.6f), 0.5 * i);
        MixAt(out, NoiseSweep(0.09, 1800, 400, 45, 0.4f, 70 + i), 0.5 * i + 0.01);
    }
    // Pads the clip to about 2 s, four steps of 0.5 s, so the spacing also holds when it is
    // repeated.
    MixAt(out, Silence(0.2), 1.8);
    return out;
}

// Four bars of a slow minor arpeggio over a drone; the last notes die away before the loop point.
Samples MenuMusic() {
    const double beat = 0.25;
    Samples out = Silence(4.0);
    const int chords[4][3] = {{-12, -9, -5}, {-14, -10, -7}, {-16, -12, -9}, {-11, -7, -4}};
    for (int bar = 0; bar < 4; ++bar) {
        MixAt(out, Tone(1.0, Note(chords[bar][0] - 12), Note(chords[bar][0] - 12), 1.2, 0.35f), bar * 1.0);
        for (int step = 0; step < 4; ++step) {
            // The fourth step repeats the chord's first note an octave higher: the first bar plays
            // -12, -9, -5, 0.
            const int note = chords[bar][step % 3] + (step == 3 ? 12 : 0);
            MixAt(out, Tone(0.6, Note(note), Note(note), 5, 0.3f), bar * 1.0 + step * beat);
        }
    }
    // The last note starts at 3.75 s and would run to 4.35 s. The cut keeps the clip at four bars,
    // and the fade in Finish softens the edge.
    out.resize(static_cast<std::size_t>(4.0 * kSampleRate));
    return out;
}

// One footfall on a floor: a body thump and a scuff whose brightness says what the floor is.
Samples Step(double thump, double scuffFrom, double scuffTo, double ring, std::uint32_t seed) {
    Samples out = Tone(0.09, thump, thump * 0.6, 40, 0.7f);
    MixAt(out, NoiseSweep(0.08, scuffFrom, scuffTo, 50, 0.45f, seed), 0.005);
    if (ring > 0) MixAt(out, Tone(0.12, ring, ring, 30, 0.08f), 0.005);
    MixAt(out, Silence(0.05), 0.1);
    return out;
}

// A loop that starts and ends on silence-free ground: the bed fades in and out over its length so
// the seam of the loop is quiet.
Samples LoopEnvelope(Samples clip) {
    const std::size_t n = clip.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        clip[i] *= static_cast<float>(0.6 + 0.4 * std::sin(3.14159265 * t));
    }
    return clip;
}

// A slow bed of two drones a fifth apart with a few soft bell notes: `root` sets the mood.
Samples MusicBed(int root, const int* notes, int count, double seconds, std::uint32_t seed) {
    Samples out = Tone(seconds, Note(root - 24), Note(root - 24), 0.05, 0.35f);
    MixAt(out, Tone(seconds, Note(root - 17), Note(root - 17), 0.05, 0.2f), 0);
    MixAt(out, NoiseSweep(seconds, 300, 200, 0.05, 0.05f, seed), 0);
    for (int i = 0; i < count; ++i) MixAt(out, Bell(1.4, Note(root + notes[i]), 0.18f), 0.3 + i * (seconds - 1.6) / count);
    out.resize(static_cast<std::size_t>(seconds * kSampleRate));
    return LoopEnvelope(out);
}

// Room tone: filtered noise, with a mains hum, wind gusts or drips on top.
Samples Ambience(double seconds, double low, double high, double hum, int drips, std::uint32_t seed) {
    Samples out = NoiseSweep(seconds, high, low, 0.02, 0.35f, seed);
    if (hum > 0) {
        MixAt(out, Tone(seconds, hum, hum, 0.01, 0.12f), 0);
        MixAt(out, Tone(seconds, hum * 2, hum * 2, 0.01, 0.05f), 0);
    }
    for (int i = 0; i < drips; ++i) MixAt(out, Tone(0.08, 1400 + 300 * (i % 3), 700, 60, 0.25f), 0.2 + i * seconds / (drips + 0.5));
    out.resize(static_cast<std::size_t>(seconds * kSampleRate));
    return LoopEnvelope(out);
}

// An enemy has seen the player: a sharp rising stab.
Samples Alert() {
    Samples out = Tone(0.5, Note(-5), Note(7), 6, 0.5f);
    MixAt(out, Tone(0.5, Note(1), Note(13), 6, 0.4f), 0);
    MixAt(out, NoiseSweep(0.3, 2000, 8000, 8, 0.3f, 97), 0);
    return out;
}

const int kWardNotes[] = {0, 3, 7, 10};
const int kChapelNotes[] = {0, 7, 12, 5, 3};
const int kCellarNotes[] = {0, 1, 6};
const int kCryptNotes[] = {0, 3, 8, 7};
const int kNightNotes[] = {0, 2, 3, 7, 5};

// The name becomes the file name. As peak sets the final level, gains inside a recipe only balance
// its layers against each other.
struct Clip {
    const char* name;
    Samples (*make)();
    float peak;
};

const Clip kClips[] = {
    {"menu-music", MenuMusic, 0.6f},
    {"button-play", PlayClick, 0.7f},
    {"button-click", ButtonClick, 0.6f},
    {"end-point-chime", EndPointChime, 0.7f},
    {"level-failed", LevelFailed, 0.8f},
    {"level-success", LevelSuccess, 0.7f},
    {"pick", Pick, 0.6f},
    {"door-creak", DoorCreak, 0.7f},
    {"door-locked", DoorLocked, 0.8f},
    {"trap-clank", TrapClank, 0.9f},
    {"trap-snap", TrapSnap, 0.9f},
    {"trap-spring", TrapSpring, 0.8f},
    {"player-scream", [] { return Scream(620, 1.2, 81); }, 0.9f},
    {"male-scream", [] { return Scream(260, 1.1, 91); }, 0.9f},
    {"nun-attack", NunAttack, 0.9f},
    {"footsteps", Footsteps, 0.7f},
    {"step-stone", [] { return Step(120, 3500, 900, 900, 201); }, 0.6f},
    {"step-tile", [] { return Step(140, 6000, 2000, 1800, 202); }, 0.6f},
    {"step-wood", [] { return Step(90, 1500, 400, 0, 203); }, 0.6f},
    {"alert", Alert, 0.8f},
    {"music-ward", [] { return MusicBed(-9, kWardNotes, 4, 6.0, 301); }, 0.45f},
    {"music-chapel", [] { return MusicBed(-7, kChapelNotes, 5, 6.0, 302); }, 0.45f},
    {"music-cellar", [] { return MusicBed(-14, kCellarNotes, 3, 6.0, 303); }, 0.45f},
    {"music-crypt", [] { return MusicBed(-12, kCryptNotes, 4, 6.0, 304); }, 0.45f},
    {"music-night", [] { return MusicBed(-10, kNightNotes, 5, 6.0, 305); }, 0.45f},
    {"ambience-hum", [] { return Ambience(3.0, 150, 400, 50, 0, 401); }, 0.3f},
    {"ambience-chapel", [] { return Ambience(3.0, 200, 700, 0, 0, 402); }, 0.25f},
    {"ambience-boiler", [] { return Ambience(3.0, 80, 250, 35, 0, 403); }, 0.35f},
    {"ambience-wind", [] { return Ambience(3.0, 300, 1500, 0, 0, 404); }, 0.3f},
    {"ambience-drip", [] { return Ambience(3.0, 150, 500, 0, 4, 405); }, 0.3f},
};
}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "content/sounds";
    for (const Clip& clip : kClips) {
        Samples samples = clip.make();
        Finish(samples, clip.peak);
        const std::string path = folder + "/" + clip.name + ".wav";
        // The folder must already exist, since opening a file does not create it. The first
        // failure ends the run and leaves earlier clips in place.
        if (!WriteWav(path, samples)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", path.c_str(), static_cast<double>(samples.size()) / kSampleRate);
    }
    return 0;
}
