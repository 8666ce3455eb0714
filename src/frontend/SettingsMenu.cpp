/*
 * Runs every settings button through one path: Change loads the saved settings, applies a single
 * step, saves them, redraws all the rows and plays a click. The menu keeps no copy of the
 * settings, so OnEnable and each press start from what is stored. The static Next functions turn a
 * current value into the one after it, and also give a result for a stored value that their tables
 * do not hold.
 */
#include "frontend/SettingsMenu.h"

#include <cmath>
#include <cstdio>

#include "frontend/AudioClipsSource.h"
#include "frontend/SoundManager.h"

namespace {
// Must stay in ascending order, because NextSensitivity takes the first entry larger than the
// current one.
constexpr float kSensitivities[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f};
// Array order is press order. 0 stands for no cap and shows as "Off"; the press after it wraps to
// 30.
constexpr int kFrameCaps[] = {30, 60, 120, 144, 0};
struct Size {
    int width, height;
};
// Cycled in this order, so 1440x1080 is followed by 1280x720. Entries must be distinct: with a
// repeat, the last match would decide the next size.
constexpr Size kResolutions[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {1024, 768}, {1440, 1080}};

// A row whose text is not assigned is skipped, so a panel may carry only some of the rows.
void Put(const Handle<Text>& text, const char* value) {
    if (text) text->SetText(value);
}

// Silent unless both the manager and the clip source exist; the setting has already been saved by
// then.
void Click() {
    if (SoundManager::Instance && AudioClipsSource::Instance)
        SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->GenericButtonClip);
}
}  // namespace

const ComponentType& SettingsMenu::StaticType() {
    static const ComponentType type = ComponentType::Of<SettingsMenu>("SettingsMenu")
                                          .Field<&SettingsMenu::masterVolume>("masterVolume")
                                          .Field<&SettingsMenu::musicVolume>("musicVolume")
                                          .Field<&SettingsMenu::effectsVolume>("effectsVolume")
                                          .Field<&SettingsMenu::lookSensitivity>("lookSensitivity")
                                          .Field<&SettingsMenu::invertY>("invertY")
                                          .Field<&SettingsMenu::fullScreen>("fullScreen")
                                          .Field<&SettingsMenu::resolution>("resolution")
                                          .Field<&SettingsMenu::vSync>("vSync")
                                          .Field<&SettingsMenu::frameCap>("frameCap")
                                          .Method<&SettingsMenu::CycleMasterVolume>("CycleMasterVolume")
                                          .Method<&SettingsMenu::CycleMusicVolume>("CycleMusicVolume")
                                          .Method<&SettingsMenu::CycleEffectsVolume>("CycleEffectsVolume")
                                          .Method<&SettingsMenu::CycleLookSensitivity>("CycleLookSensitivity")
                                          .Method<&SettingsMenu::ToggleInvertY>("ToggleInvertY")
                                          .Method<&SettingsMenu::ToggleFullScreen>("ToggleFullScreen")
                                          .Method<&SettingsMenu::CycleResolution>("CycleResolution")
                                          .Method<&SettingsMenu::ToggleVSync>("ToggleVSync")
                                          .Method<&SettingsMenu::CycleFrameCap>("CycleFrameCap");
    return type;
}

// Works in whole tenths so that float error cannot build up over repeated presses: 0.7 rounds to 7
// and gives 0.6, and 0.1 gives 0.
float SettingsMenu::NextVolume(float volume) {
    // Down in tenths from full, since the first press is most often to make it quieter.
    const int tenths = static_cast<int>(std::lround(volume * 10));
    // Zero wraps to full. A stored 0.04 also rounds to 0 tenths and goes to 1.0.
    return tenths <= 0 ? 1.0f : static_cast<float>(tenths - 1) / 10.0f;
}

float SettingsMenu::NextSensitivity(float sensitivity) {
    // The small margin keeps a value stored a hair below its table entry from stepping onto that
    // same entry. A value between entries moves up, 1.2 to 1.5; 4.0 or more finds nothing larger
    // and wraps to 0.25.
    for (const float s : kSensitivities)
        if (s > sensitivity + 1e-3f) return s;
    return kSensitivities[0];
}

int SettingsMenu::NextFrameCap(int cap) {
    const int count = static_cast<int>(std::size(kFrameCaps));
    // The modulo joins the end to the start: 144 gives 0, and 0 gives 30. A cap outside the table
    // leaves the loop and becomes 60.
    for (int i = 0; i < count; ++i)
        if (kFrameCaps[i] == cap) return kFrameCaps[(i + 1) % count];
    return 60;
}

void SettingsMenu::NextResolution(int& width, int& height) {
    const int count = static_cast<int>(std::size(kResolutions));
    // Stays 0 when the current size is not in the table, so an unlisted window size goes to
    // 1280x720.
    int next = 0;
    for (int i = 0; i < count; ++i)
        if (kResolutions[i].width == width && kResolutions[i].height == height) next = (i + 1) % count;
    width = kResolutions[next].width;
    height = kResolutions[next].height;
}

void SettingsMenu::OnEnable() { Show(GameSettings::Load()); }

// The step is a plain function pointer, so the lambdas passed in cannot capture anything and work
// only on the settings they are given.
void SettingsMenu::Change(void (*step)(GameSettings&)) {
    GameSettings settings = GameSettings::Load();
    step(settings);
    settings.Save();
    Preferences::Save();
    Show(settings);
    Click();
}

void SettingsMenu::CycleMasterVolume() { Change([](GameSettings& s) { s.masterVolume = NextVolume(s.masterVolume); }); }
void SettingsMenu::CycleMusicVolume() { Change([](GameSettings& s) { s.musicVolume = NextVolume(s.musicVolume); }); }
void SettingsMenu::CycleEffectsVolume() { Change([](GameSettings& s) { s.effectsVolume = NextVolume(s.effectsVolume); }); }
void SettingsMenu::CycleLookSensitivity() {
    Change([](GameSettings& s) { s.lookSensitivity = NextSensitivity(s.lookSensitivity); });
}
void SettingsMenu::ToggleInvertY() { Change([](GameSettings& s) { s.invertY = !s.invertY; }); }
void SettingsMenu::ToggleFullScreen() { Change([](GameSettings& s) { s.fullScreen = !s.fullScreen; }); }
void SettingsMenu::CycleResolution() { Change([](GameSettings& s) { NextResolution(s.windowWidth, s.windowHeight); }); }
void SettingsMenu::ToggleVSync() { Change([](GameSettings& s) { s.vSync = !s.vSync; }); }
void SettingsMenu::CycleFrameCap() { Change([](GameSettings& s) { s.frameCap = NextFrameCap(s.frameCap); }); }

void SettingsMenu::Show(const GameSettings& s) {
    // One buffer serves all the formatted rows, so each Put must come before the next snprintf.
    // The longest text, two full-width ints with an x between them, needs 24 bytes.
    char text[32];
    auto percent = [&text](const Handle<Text>& field, float volume) {
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(volume * 100)));
        Put(field, text);
    };
    percent(masterVolume, s.masterVolume);
    percent(musicVolume, s.musicVolume);
    percent(effectsVolume, s.effectsVolume);
    // Two significant digits show every table value exactly, without trailing zeros: 0.25, 1.5, 4.
    std::snprintf(text, sizeof text, "%.2g", static_cast<double>(s.lookSensitivity));
    Put(lookSensitivity, text);
    Put(invertY, s.invertY ? "On" : "Off");
    Put(fullScreen, s.fullScreen ? "On" : "Off");
    std::snprintf(text, sizeof text, "%dx%d", s.windowWidth, s.windowHeight);
    Put(resolution, text);
    Put(vSync, s.vSync ? "On" : "Off");
    // With no cap the buffer still holds the resolution text, so the next line repeats the test
    // and passes "Off" instead.
    if (s.frameCap > 0) std::snprintf(text, sizeof text, "%d", s.frameCap);
    Put(frameCap, s.frameCap > 0 ? text : "Off");
}
