#pragma once
// A sound emitter on an object: one current clip, a loop flag, a volume in [0, 1] and an on/off
// switch (the component's enabled state). A source that is off is silent and ignores play requests
// with a warning. Switching a playing source off stops it; switching it on again plays its current
// clip from the start when it has one and `playOnAwake` is set (the default, also for sources made
// by scripts) - that is how a music switch turned back on brings the music back.
#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"

class AudioSource : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    AudioClip clip;
    bool loop = false;
    bool playOnAwake = true;

    float volume() const { return volume_; }
    // Held within [0, 1].
    void SetVolume(float volume);

    // The current clip from its start.
    void Play();
    void Stop();
    // Mixed over whatever plays; the current clip is unchanged.
    void PlayOneShot(const AudioClip& shot, float volumeScale = 1);
    // Whether the current clip is sounding (a looping clip until stopped).
    bool isPlaying() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float volume_ = 1;
    bool playing_ = false;
    bool shotsPlayed_ = false;  // one-shots may still sound
    double startedAt_ = 0;  // real time
};
