/*
 * Multiplies each volume by the gain for its source before handing the call to the wrapped output.
 * Play and SetVolume also store the unscaled volume, so that SetGains works out a live source's
 * new level from it instead of scaling an already scaled one. One-shots are scaled once, when they
 * start, and are not kept.
 */
#include "engine/settings/SettingsMixOutput.h"

#include "platform/GameObject.h"

float SettingsMixOutput::Gain(const AudioSource& source) const {
    const bool music = source.gameObject().name() == kMusicSource;
    return master_ * (music ? music_ : effects_);
}

void SettingsMixOutput::SetGains(float master, float music, float effects) {
    master_ = master;
    music_ = music;
    effects_ = effects;
    for (const auto& [source, volume] : volumes_)
        if (const AudioSource* live = source.Get()) inner_->SetVolume(*live, volume * Gain(*live));
}

void SettingsMixOutput::Remember(const AudioSource& source, float volume) {
    // Look for the source's own entry first: taking a freed place before this could leave it with
    // two entries, and SetGains would then send both volumes.
    for (auto& [known, kept] : volumes_)
        if (known == &source) {
            kept = volume;
            return;
        }
    // Sources come and go with scenes: reuse the place of one that is gone.
    for (auto& entry : volumes_)
        if (!entry.first) {
            entry = {Handle<const AudioSource>(&source), volume};
            return;
        }
    volumes_.emplace_back(Handle<const AudioSource>(&source), volume);
}

void SettingsMixOutput::Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) {
    Remember(source, volume);
    inner_->Play(source, clip, volume * Gain(source), loop);
}

void SettingsMixOutput::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    inner_->PlayOneShot(source, clip, volume * Gain(source));
}

void SettingsMixOutput::Stop(const AudioSource& source) { inner_->Stop(source); }

void SettingsMixOutput::SetVolume(const AudioSource& source, float volume) {
    Remember(source, volume);
    inner_->SetVolume(source, volume * Gain(source));
}
