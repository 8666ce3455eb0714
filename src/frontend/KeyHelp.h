#pragma once
// The keys, shown over the level the first time a desktop player plays, for a while of play (the
// time the controls are shown, so an opening cinematic does not eat it), then not again; the settings
// panel keeps them too. Whether it was seen is a settings key of its own.
#include "platform/Behaviour.h"

class KeyHelp : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject controls;  // the player's controls: shown while the level is in play
    float showSeconds = 12;

    void Start() override;
    void Update() override;

private:
    float shown_ = 0;
};
