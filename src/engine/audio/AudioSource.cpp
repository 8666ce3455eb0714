// Audio sources and clips as scripts see them; sound goes to the running engine's output.
#include "platform/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/loop/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
// Null when no engine is running; callers then skip the sound but still update their own state.
AudioOutput* Output() {
    Engine* engine = Engine::Current();
    return engine ? &AudioSystem::Of(*engine).output() : nullptr;
}
double Now() {
    const Engine* engine = Engine::Current();
    return engine ? engine->realTime() : 0.0;
}
// Clamps to [0, 1]; NaN, the one value not equal to itself, becomes 0.
float Unit(float v) { return v < 0 || !(v == v) ? 0.0f : (v > 1 ? 1.0f : v); }
}  // namespace

AudioClip AudioClip::Load(std::string_view name) {
    Engine* engine = Engine::Current();
    return engine ? AudioSystem::Of(*engine).Load(name) : AudioClip();
}

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

// Samples of all channels are counted together, so 88200 samples in 2 channels at 44100 per second
// last 1 second. The guard avoids dividing by zero.
float AudioClip::length() const {
    if (!data_ || data_->channels <= 0 || data_->frequency <= 0) return 0;
    return static_cast<float>(data_->samples.size() / static_cast<std::size_t>(data_->channels)) /
           static_cast<float>(data_->frequency);
}

// "volume" is bound to the field itself rather than to SetVolume, which is why Awake has to clamp
// it.
const ComponentType& AudioSource::StaticType() {
    static const ComponentType type = ComponentType::Of<AudioSource>("AudioSource")
                                          .Field<&AudioSource::clip>("clip")
                                          .Field<&AudioSource::loop>("loop")
                                          .Field<&AudioSource::playOnAwake>("playOnAwake")
                                          .Field<&AudioSource::volume_>("volume")
                                          .Method<&AudioSource::Play>("Play")
                                          .Method<&AudioSource::Stop>("Stop");
    return type;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Unit(volume);
    if (playing_)
        if (AudioOutput* output = Output()) output->SetVolume(*this, volume_);
}

// Calling it again restarts the clip and its clock. The state is kept even without an output,
// because isPlaying goes by time and never asks the output.
void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() + "' is switched off: play ignored");
        return;
    }
    if (!clip) return;
    if (AudioOutput* output = Output()) output->Play(*this, clip, volume_, loop);
    playing_ = true;
    startedAt_ = Now();
}

// shotsPlayed_ lets a source that has only played one-shots be silenced too; with neither flag
// set, the output is not called.
void AudioSource::Stop() {
    if (!playing_ && !shotsPlayed_) return;
    playing_ = shotsPlayed_ = false;
    if (AudioOutput* output = Output()) output->Stop(*this);
}

void AudioSource::PlayOneShot(const AudioClip& shot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() + "' is switched off: one-shot ignored");
        return;
    }
    if (!shot) return;
    // The product is clamped, not the scale: volume 0.5 with scale 3 gives 1.5 and plays at 1.
    if (AudioOutput* output = Output()) output->PlayOneShot(*this, shot, Unit(volume_ * volumeScale));
    shotsPlayed_ = true;
}

// One-shots do not count. A 1.5 second clip started at 10.0 is playing until 11.5; a looping one
// until Stop.
bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    return loop || Now() - startedAt_ < static_cast<double>(clip.length());
}

// Content may write any volume; it is held within [0, 1] from creation on.
void AudioSource::Awake() { volume_ = Unit(volume_); }

// Switching on plays the current clip from its start.
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Switching off (or deactivating, or destroying) silences the source, one-shots included.
void AudioSource::OnDisable() { Stop(); }
