#include "frontend/PausePanelHandler.h"

#include "gameplay/GamePlayHandler.h"
#include "gameplay/UIManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"

const ComponentType& PausePanelHandler::StaticType() {
    static const ComponentType type = ComponentType::Of<PausePanelHandler>("PausePanelHandler")
                                          .Field<&PausePanelHandler::FG>("FG")
                                          .Field<&PausePanelHandler::Restart>("Restart")
                                          .Field<&PausePanelHandler::Resume>("Resume")
                                          .Field<&PausePanelHandler::Home>("Home")
                                          .Method<&PausePanelHandler::OpenPanel>("OpenPanel")
                                          .Method<&PausePanelHandler::ClosePanel>("ClosePanel");
    return type;
}

// Each press settles the one before it: a close still shrinking when the panel opens again is
// dropped with its completion, so a quick resume-then-pause never hides the panel over stopped time.
void PausePanelHandler::OpenPanel() {
    Tweens::Kill(FG->transform());
    Tweens::Scale(FG->transform(), 1, 0.2f).SetEase(Ease::OutFlash).SetUpdate(true);
}

void PausePanelHandler::ClosePanel() {
    Tweens::Kill(FG->transform());
    Tweens::Scale(FG->transform(), 0, 0.2f).SetEase(Ease::InFlash).SetUpdate(true).OnComplete([] {
        Time::SetTimeScale(1);
        GamePlayHandler::instance->PlayerControls->SetActive(true);
        UIManager::instance->PausePanel->SetActive(false);
    });
}
