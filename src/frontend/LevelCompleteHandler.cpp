#include "frontend/LevelCompleteHandler.h"

#include "platform/Tween.h"

const ComponentType& LevelCompleteHandler::StaticType() {
    static const ComponentType type = ComponentType::Of<LevelCompleteHandler>("LevelCompleteHandler")
                                          .Field<&LevelCompleteHandler::FG>("FG")
                                          .Field<&LevelCompleteHandler::Text>("Text")
                                          .Field<&LevelCompleteHandler::Home>("Home")
                                          .Method<&LevelCompleteHandler::OpenPanel>("OpenPanel");
    return type;
}

namespace {
// One pop of a panel part: to full size on real time, so it plays while the game is stopped.
Tween PopIn(const SceneObject& part) { return Tweens::Scale(part->transform(), 1, 0.2f).SetEase(Ease::OutFlash).SetUpdate(true); }
}  // namespace

// Frame, then message, then home button, each after the last has finished. The chain holds a handle,
// so a handler removed meanwhile ends it with the engine's missing-reference error.
void LevelCompleteHandler::OpenPanel() {
    const Handle<LevelCompleteHandler> self = this;
    PopIn(FG).OnComplete([self] { PopIn(self->Text).OnComplete([self] { PopIn(self->Home); }); });
}
