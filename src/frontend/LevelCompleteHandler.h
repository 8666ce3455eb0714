#pragma once
// Pops the level-complete panel in on real time: its frame, then its message, then its home button.
#include "platform/Behaviour.h"

class LevelCompleteHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject FG;
    SceneObject Text;
    SceneObject Home;

    void OpenPanel();
};
