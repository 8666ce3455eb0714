/*
 * Turns each output call into an AudioEvent appended to a list, playing nothing.
 */
#include "engine/audio/RecordingAudioOutput.h"

#include "engine/loop/Engine.h"
#include "platform/AudioSource.h"

void RecordingAudioOutput::Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) {
    Record(AudioEvent::Kind::Play, source, &clip, volume, loop);
}
void RecordingAudioOutput::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    Record(AudioEvent::Kind::OneShot, source, &clip, volume, false);
}
void RecordingAudioOutput::Stop(const AudioSource& source) { Record(AudioEvent::Kind::Stop, source, nullptr, 0, false); }
void RecordingAudioOutput::SetVolume(const AudioSource& source, float volume) {
    Record(AudioEvent::Kind::Volume, source, nullptr, volume, false);
}

// Returns copies, so the result stays valid while more events are recorded.
std::vector<AudioEvent> RecordingAudioOutput::Of(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> matching;
    for (const AudioEvent& event : events)
        if (event.kind == kind) matching.push_back(event);
    return matching;
}

// The clip is a pointer because Stop and SetVolume have none; their events carry an empty clip
// name. Path and name are stored as strings, so an event can be read after its source is gone.
// Frame and time are 0 when no engine is running.
void RecordingAudioOutput::Record(AudioEvent::Kind kind, const AudioSource& source, const AudioClip* clip, float volume,
                                  bool loop) {
    const Engine* engine = Engine::Current();
    events.push_back({kind, source.gameObject().Path(), clip ? clip->name() : std::string(), volume, loop,
                      engine ? engine->frameCount() : 0, engine ? engine->realTime() : 0.0});
}
