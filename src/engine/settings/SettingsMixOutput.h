#pragma once
// The volume settings on the way to the real output: the music source's voice (the sound manager's
// "(AudioSource)BG") is scaled by master x music, every other sound by master x effects. A change
// of the settings reaches the voices already sounding.
#include <memory>
#include <utility>
#include <vector>

#include "platform/AudioOutput.h"
#include "platform/AudioSource.h"
#include "platform/Handle.h"

class SettingsMixOutput : public AudioOutput {
public:
    static constexpr const char* kMusicSource = "(AudioSource)BG";

    explicit SettingsMixOutput(std::unique_ptr<AudioOutput> inner) : inner_(std::move(inner)) {}

    void SetGains(float master, float music, float effects);
    float Gain(const AudioSource& source) const;
    AudioOutput& inner() { return *inner_; }

    void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void Stop(const AudioSource& source) override;
    void SetVolume(const AudioSource& source, float volume) override;

private:
    void Remember(const AudioSource& source, float volume);

    std::unique_ptr<AudioOutput> inner_;
    float master_ = 1, music_ = 1, effects_ = 1;
    // Each source's own volume, to scale again when the settings change; gone sources test false.
    std::vector<std::pair<Handle<const AudioSource>, float>> volumes_;
};
