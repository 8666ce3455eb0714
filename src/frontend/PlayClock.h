#pragma once
// How long the player has played the level: game time while the player's controls are shown, so
// cinematics and pauses do not count. The level-end card reads it.
#include "platform/Behaviour.h"

class PlayClock : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject controls;

    void Update() override;
    float seconds() const { return seconds_; }

private:
    float seconds_ = 0;
};
