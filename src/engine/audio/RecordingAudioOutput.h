#pragma once
// Remembers what played: on which source (its object's path), which clip, when, at what volume and
// whether looping. Tests read `events`.
#include <string>
#include <vector>

#include "platform/AudioOutput.h"

struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, Volume };
    Kind kind;
    std::string source;
    std::string clip;
    float volume = 0;
    bool loop = false;
    int frame = 0;
    double realTime = 0;
};

class RecordingAudioOutput : public AudioOutput {
public:
    void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void Stop(const AudioSource& source) override;
    void SetVolume(const AudioSource& source, float volume) override;

    // The events of one kind, in order.
    std::vector<AudioEvent> Of(AudioEvent::Kind kind) const;

    std::vector<AudioEvent> events;

private:
    void Record(AudioEvent::Kind kind, const AudioSource& source, const AudioClip* clip, float volume, bool loop);
};
