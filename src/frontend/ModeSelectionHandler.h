#pragma once
// The mode selection screen: each mode button stores its mode in the game state and moves on through
// the loading scene; back returns to the main menu. The first mode's button pulses to draw the eye.
#include "platform/Behaviour.h"

class ModeSelectionHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<ModeSelectionHandler> instance;

    SceneObject Mode1btn;
    SceneObject Mode2btn;

    void Awake() override;
    void Start() override;

    void onClickMode1Btn();
    void onClickMode2Btn();
    void OnClickBackBtn();

private:
    void ChooseMode(int mode);
};
