#pragma once
// A self-contained splash: its own bar fills on game time while "GamePlay" loads behind it; when the
// bar is full the held scene is released and the splash panel gives way to the main menu panel.
#include "platform/Behaviour.h"
#include "platform/Image.h"
#include "platform/SceneManager.h"

class SplashHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject Splash_Panel;
    SceneObject MainMenuPanel;
    SceneObject MaiunMenu_Handler;
    bool is_loading = false;
    Handle<Image> loading_slider;
    float filltime = 0.5f;

    void Start() override;

    Routine SplashWait();

private:
    SceneLoad load_;
};
