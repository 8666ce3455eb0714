#pragma once
// The desktop settings rows of the main menu's settings panel: each row's button steps its setting
// through its values (volumes in tenths, look sensitivity, invert, full screen, window size, vsync,
// frame cap), saves it at once and shows the new value. The engine applies what is saved.
#include "platform/Behaviour.h"
#include "platform/GameSettings.h"
#include "platform/Text.h"

class SettingsMenu : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    Handle<Text> masterVolume, musicVolume, effectsVolume, lookSensitivity, invertY, fullScreen, resolution, vSync,
        frameCap;

    void OnEnable() override;

    void CycleMasterVolume();
    void CycleMusicVolume();
    void CycleEffectsVolume();
    void CycleLookSensitivity();
    void ToggleInvertY();
    void ToggleFullScreen();
    void CycleResolution();
    void ToggleVSync();
    void CycleFrameCap();

    // The next value of a stepped setting, wrapping to the first after the last.
    static float NextVolume(float volume);
    static float NextSensitivity(float sensitivity);
    static int NextFrameCap(int cap);
    static void NextResolution(int& width, int& height);

private:
    void Change(void (*step)(GameSettings&));
    void Show(const GameSettings& settings);
};
