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

// Frame, restart and home pop in turn; then the restart button pulses until the scene goes. The chain
// holds a handle, so a handler removed meanwhile ends it with the engine's missing-reference error.
void LevelFailedHandler::OpenPanel() {
    const Handle<LevelFailedHandler> self = this;
    PopIn(FG).OnComplete([self] {
        PopIn(self->Restart).OnComplete([self] {
            PopIn(self->Home).OnComplete([self] {
                Tweens::Scale(self->Restart->transform(), 1.1f, 0.2f).SetUpdate(true).SetLoops(-1, LoopType::Yoyo);
            });
        });
    });
}
