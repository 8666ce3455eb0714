#pragma once
// The card the level end fades to before Continue: the level's number and objective, and the time it
// was played. It sits on the continue panel, which the end of a level shows (the timings stay the level's).
#include "platform/Behaviour.h"
#include "platform/Image.h"
#include "platform/Text.h"

class PlayClock;

class LevelEndCard : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    Handle<Text> title;
    Handle<Text> details;
    Handle<PlayClock> clock;  // how long the level was played
    float fadeSeconds = 0.6f;

    void OnEnable() override;
};
