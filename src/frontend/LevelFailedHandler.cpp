#include "frontend/LevelFailedHandler.h"

#include "platform/Tween.h"

const ComponentType& LevelFailedHandler::StaticType() {
    static const ComponentType type = ComponentType::Of<LevelFailedHandler>("LevelFailedHandler")
                                          .Field<&LevelFailedHandler::FG>("FG")
                                          .Field<&LevelFailedHandler::Restart>("Restart")
                                          .Field<&LevelFailedHandler::Home>("Home")
                                          .Method<&LevelFailedHandler::OpenPanel>("OpenPanel");
    return type;
}

namespace {
Tween PopIn(const SceneObject& part) { return Tweens::Scale(part->transform(), 1, 0.2f).SetEase(Ease::OutFlash).SetUpdate(true); }
}  // namespace

// Frame, restart and home pop in turn; then the restart button pulses until the scene goes.
void LevelFailedHandler::OpenPanel() {
    PopIn(FG).OnComplete([this] {
        PopIn(Restart).OnComplete([this] {
            PopIn(Home).OnComplete([this] {
                Tweens::Scale(Restart->transform(), 1.1f, 0.2f).SetUpdate(true).SetLoops(-1, LoopType::Yoyo);
            });
        });
    });
}
