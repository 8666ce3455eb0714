#pragma once
// The main menu's settings panel: pops its inner panel in, and on close shrinks it away before the
// panel hides and the menu's side buttons grow back.
#include "platform/Behaviour.h"

class SettingsHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject MiniPanel;

    void OpenSettings();
    void CloseSettings();
};
