#pragma once
// Plays the background music and the sound effects through two sources of its own, and holds the
// sound switches: a persisted master flag, a music switch, an effects switch and the two volumes.
// One live instance survives scene loads; every script reaches it through `Instance`.
#include <utility>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"

class SoundManager : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<SoundManager> Instance;
    // The master flag is stored as the text "True" or "False".
    static constexpr const char* kSoundsSettingsKey = "sounds_settings_key";

    void Awake() override;

    // Guarded by the master flag; a missing clip is ignored.
    void PlayEffect(const AudioClip& clip);
    // Unguarded: the clip becomes the effects source's current clip, looping as `status` says.
    void PlayEffect(const AudioClip& clip, bool status);
    void PlayVocal(const AudioClip& clip);
    void StopEffect(const AudioClip& clip);
    bool IsEffectsPlaying();
    void PlayBackgroundMusic(const AudioClip& clip);
    void Play();
    void Pause();
    void Resume();
    void PersistSetting();

    bool EnableSounds() const { return _soundEnabled; }
    void SetEnableSounds(bool value);
    bool MusicEnabled() const { return _musicEnabled; }
    void SetMusicEnabled(bool value);
    bool EffectsEnabled() const { return _effectEnabled; }
    void SetEffectsEnabled(bool value);
    void SetEffectsVolume(float value);
    void SetMusicVolume(float value);
    const AudioClip& DefaultBGClip() const { return _defaultBGClip; }
    void SetDefaultBGClip(AudioClip clip) { _defaultBGClip = std::move(clip); }

    AudioSource* musicSource() const { return _BGAudioSource.Get(); }
    AudioSource* effectsSource() const { return _FGAudioSource.Get(); }
    float effectsVolume() const { return _effectsVolume; }
    float musicVolume() const { return _musicVolume; }

private:
    static bool ReadMasterFlag();

    AudioClip _defaultBGClip;
    bool _soundEnabled = true;
    bool _effectEnabled = true;
    bool _musicEnabled = true;
    Handle<AudioSource> _BGAudioSource;
    Handle<AudioSource> _FGAudioSource;
    float _effectsVolume = 0;
    float _musicVolume = 0;
};
