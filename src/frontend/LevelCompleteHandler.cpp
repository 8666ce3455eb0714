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

// Frame, then message, then home button, each after the last has finished.
void LevelCompleteHandler::OpenPanel() {
    PopIn(FG).OnComplete([this] { PopIn(Text).OnComplete([this] { PopIn(Home); }); });
}
