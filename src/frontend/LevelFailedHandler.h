#pragma once
// Pops the level-failed panel in on real time (frame, restart, home) and then keeps the restart
// button pulsing until the scene goes.
#include "platform/Behaviour.h"

class LevelFailedHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject FG;
    SceneObject Restart;
    SceneObject Home;

    void OpenPanel();
};
