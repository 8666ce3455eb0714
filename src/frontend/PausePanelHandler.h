#pragma once
// Pops the pause panel's frame in and out on real time, so it animates while the game is paused.
#include "platform/Behaviour.h"

class PausePanelHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject FG;
    SceneObject Restart;
    SceneObject Resume;
    SceneObject Home;

    void OpenPanel();
    // Once the frame has shrunk: game time runs, the controls come back and the panel hides.
    void ClosePanel();
};
