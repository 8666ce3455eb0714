#pragma once
// The desktop player's settings: volumes, look, display and frame pacing. They live in the
// preferences under keys of their own, beside the game's keys, which they never read or change.
// Values read back are held within their ranges, so a hand-edited file cannot break the game.
#include <algorithm>

#include "platform/Preferences.h"

struct GameSettings {
    static constexpr const char* kMasterVolume = "settings_master_volume";
    static constexpr const char* kMusicVolume = "settings_music_volume";
    static constexpr const char* kEffectsVolume = "settings_effects_volume";
    static constexpr const char* kLookSensitivity = "settings_look_sensitivity";
    static constexpr const char* kInvertY = "settings_invert_y";
    static constexpr const char* kFullScreen = "settings_fullscreen";
    static constexpr const char* kWindowWidth = "settings_window_width";
    static constexpr const char* kWindowHeight = "settings_window_height";
    static constexpr const char* kVSync = "settings_vsync";
    static constexpr const char* kFrameCap = "settings_frame_cap";
    static constexpr const char* kKeyHelpSeen = "settings_key_help_seen";

    float masterVolume = 1;
    float musicVolume = 1;
    float effectsVolume = 1;
    float lookSensitivity = 1;  // 0.25 .. 4
    bool invertY = false;
    bool fullScreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool vSync = true;
    // Frames per second when vertical sync is off or has no effect; 0 draws as fast as it can.
    int frameCap = 60;

    bool operator==(const GameSettings&) const = default;

    static GameSettings Load() {
        GameSettings s;
        auto volume = [](const char* key) { return std::clamp(Preferences::GetFloat(key, 1.0f), 0.0f, 1.0f); };
        s.masterVolume = volume(kMasterVolume);
        s.musicVolume = volume(kMusicVolume);
        s.effectsVolume = volume(kEffectsVolume);
        s.lookSensitivity = std::clamp(Preferences::GetFloat(kLookSensitivity, 1.0f), 0.25f, 4.0f);
        s.invertY = Preferences::GetInt(kInvertY, 0) != 0;
        s.fullScreen = Preferences::GetInt(kFullScreen, 0) != 0;
        s.windowWidth = std::clamp(Preferences::GetInt(kWindowWidth, 1280), 640, 7680);
        s.windowHeight = std::clamp(Preferences::GetInt(kWindowHeight, 720), 360, 4320);
        s.vSync = Preferences::GetInt(kVSync, 1) != 0;
        s.frameCap = std::clamp(Preferences::GetInt(kFrameCap, 60), 0, 1000);
        return s;
    }

    void Save() const {
        Preferences::SetFloat(kMasterVolume, masterVolume);
        Preferences::SetFloat(kMusicVolume, musicVolume);
        Preferences::SetFloat(kEffectsVolume, effectsVolume);
        Preferences::SetFloat(kLookSensitivity, lookSensitivity);
        Preferences::SetInt(kInvertY, invertY ? 1 : 0);
        Preferences::SetInt(kFullScreen, fullScreen ? 1 : 0);
        Preferences::SetInt(kWindowWidth, windowWidth);
        Preferences::SetInt(kWindowHeight, windowHeight);
        Preferences::SetInt(kVSync, vSync ? 1 : 0);
        Preferences::SetInt(kFrameCap, frameCap);
    }
};
