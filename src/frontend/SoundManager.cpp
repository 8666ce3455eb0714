#include "frontend/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/Log.h"
#include "platform/Preferences.h"

const ComponentType& SoundManager::StaticType() {
    static const ComponentType type = ComponentType::Of<SoundManager>("SoundManager")
                                          .Field<&SoundManager::_defaultBGClip>("_defaultBGClip")
                                          .Method<&SoundManager::Play>("Play")
                                          .Method<&SoundManager::Pause>("Pause")
                                          .Method<&SoundManager::Resume>("Resume")
                                          .Method<&SoundManager::PersistSetting>("PersistSetting")
                                          .Method<&SoundManager::SetEnableSounds>("EnableSounds")
                                          .Method<&SoundManager::SetMusicEnabled>("MusicEnabled")
                                          .Method<&SoundManager::SetEffectsEnabled>("EffectsEnabled")
                                          .Method<&SoundManager::SetEffectsVolume>("EffectsVolume")
                                          .Method<&SoundManager::SetMusicVolume>("MusicVolume");
    return type;
}

// Each source sits on a child object of its own, named for what it plays; the manager's object keeps
// its content name, which scene paths and headless scripts use.
void SoundManager::Awake() {
    if (Instance && Instance.Get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    _FGAudioSource = &gameObject().AddChild("(AudioSource)FG").AddComponent<AudioSource>();
    _BGAudioSource = &gameObject().AddChild("(AudioSource)BG").AddComponent<AudioSource>();
    // Both sources start switched on; with the flag off the guarded requests are simply dropped.
    _soundEnabled = ReadMasterFlag();
    _BGAudioSource->SetVolume(0.1f);
}

// "True" or "False" as PersistSetting writes them, read without regard to case or surrounding blanks;
// any other text keeps the start value.
bool SoundManager::ReadMasterFlag() {
    std::string text = Preferences::GetString(kSoundsSettingsKey, "True");
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
    return true;
}

void SoundManager::PlayEffect(const AudioClip& clip) {
    if (_soundEnabled && clip) _FGAudioSource->PlayOneShot(clip);
}

void SoundManager::PlayEffect(const AudioClip& clip, bool status) {
    _FGAudioSource->clip = clip;
    _FGAudioSource->loop = status;
    _FGAudioSource->Play();
}

void SoundManager::PlayVocal(const AudioClip& clip) {
    if (!_soundEnabled || !clip) return;
    _FGAudioSource->Stop();
    _FGAudioSource->clip = clip;
    _FGAudioSource->Play();
}

void SoundManager::StopEffect(const AudioClip& /*clip*/) { _FGAudioSource->Stop(); }

bool SoundManager::IsEffectsPlaying() { return _FGAudioSource->isPlaying(); }

// A clip that is already playing starts again from its beginning.
void SoundManager::PlayBackgroundMusic(const AudioClip& clip) {
    if (!_soundEnabled || !clip) return;
    _BGAudioSource->clip = clip;
    _BGAudioSource->loop = true;
    _BGAudioSource->Play();
}

void SoundManager::Play() {
    if (!_defaultBGClip) {
        Log::Warning("Default Audio Clip is required for SoundManager ");
        return;
    }
    PlayBackgroundMusic(_defaultBGClip);
}

void SoundManager::Pause() { SetEnableSounds(false); }

void SoundManager::Resume() { SetEnableSounds(true); }

void SoundManager::PersistSetting() {
    Preferences::SetString(kSoundsSettingsKey, _soundEnabled ? "True" : "False");
    Preferences::Save();
}

// The master flag switches both sources, whatever the music and effects switches say.
void SoundManager::SetEnableSounds(bool value) {
    _soundEnabled = value;
    _BGAudioSource->SetEnabled(value);
    _FGAudioSource->SetEnabled(value);
}

void SoundManager::SetMusicEnabled(bool value) {
    _musicEnabled = value;
    _BGAudioSource->SetEnabled(value);
}

void SoundManager::SetEffectsEnabled(bool value) {
    _effectEnabled = value;
    _FGAudioSource->SetEnabled(value);
}

void SoundManager::SetEffectsVolume(float value) {
    _effectsVolume = std::max(value, 0.0f);
    _FGAudioSource->SetVolume(std::min(_effectsVolume, 1.0f));
}

void SoundManager::SetMusicVolume(float value) {
    _musicVolume = std::max(value, 0.0f);
    _BGAudioSource->SetVolume(std::min(_musicVolume, 1.0f));
}
