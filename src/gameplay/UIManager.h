#pragma once
// The GamePlay scene's HUD: the task buttons, continue, pause, resume, restart and home, the outcome
// panels, and the two level events through which every win and loss of the level is raised.
#include "platform/Behaviour.h"
#include "platform/EditableEvent.h"

class UIManager : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<UIManager> instance;

    SceneObject PickBtn;
    SceneObject pickNext;
    SceneObject PausePanel;
    SceneObject LevelFailedPanel;
    SceneObject LevelCompletePanel;
    SceneObject EndFadeInPanel;
    SceneObject BloodImg;
    EditableEvent OnLevelComplete;
    EditableEvent OnLevelFailed;
    SceneObject hint;
    SceneObject hintPanel;

    void Awake() override;
    void Start() override;

    void OnClickPickBtn();
    void OnClickNextTask();
    void onClickContinueBtn();
    void Pause();
    void Resume();
    void Restart();
    void Home();
    void DisAblePlayer();
    void LevelCOmplete();
    void LevelFailed();
    void ActiveBloodImg();

    Routine DelayInLevelComplete();
    Routine DelayInLevelFailed();

private:
    void OnCompletion();
    void OnFailure();
};
