#pragma once
// A small HUD for the desktop input's tests: buttons bound by name to a recorder that notes which
// handler ran, a player camera with a flashlight, and the on-screen stick that shows play.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/input/DesktopInput.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

// Stands in for the UI manager, the menu and the director: each handler notes its name.
class HandlerRecorder : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();
    void OnApplicationPause(bool paused) override { applicationPaused = paused; }
    std::vector<std::string> calls;
    bool applicationPaused = false;
};

// The flashlight as content declares it: a component named "Flashlight" with a by-name Toggle.
class FakeFlashlight : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();
    void Toggle() { isOn = !isOn; }
    bool isOn = true;
};

class HudFixture : public EngineFixture {
protected:
    HudFixture();
    void SetUp() override;

    // A 100x50 button at a canvas point (1280x720, centre origin) whose press runs `method`.
    Button& MakeButton(const char* name, const char* method, Vector3 position = {}, GameObject* parent = nullptr);
    GameObject& MakeStick();
    FakeFlashlight& MakeFlashlight();

    void Mouse(Uint32 type, int x, int y);
    void Motion(int x, int y, int xrel, int yrel);
    void Key(Uint32 type, SDL_Keycode key);
    void Pad(Uint32 type, SDL_GameControllerButton button);
    void PadAxis(SDL_GameControllerAxis axis, Sint16 value);
    void Window(Uint8 what);

    DesktopInput input;
    GameObject* canvas = nullptr;
    HandlerRecorder* recorder = nullptr;
    int fullScreenToggles = 0;
};
