#pragma once
// Plays nothing: headless runs that do not care what was heard.
#include "platform/AudioOutput.h"

class SilentAudioOutput : public AudioOutput {
public:
    void Play(const AudioSource&, const AudioClip&, float, bool) override {}
    void PlayOneShot(const AudioSource&, const AudioClip&, float) override {}
    void Stop(const AudioSource&) override {}
    void SetVolume(const AudioSource&, float) override {}
};
