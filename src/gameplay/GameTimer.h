#pragma once
// The level's countdown: takes the level's time limit at start and can show a remaining time as
// minutes and seconds. Nothing in the game runs the countdown yet; `Wait` is one tick.
#include "platform/Behaviour.h"
#include "platform/UI.h"

class GameTimer : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<GameTimer> instance;

    int CountDownStratValue = 120;
    float finalcountdown = 180;
    Handle<Text> TimerUI;
    bool ClockTick = false;

    void Awake() override;
    void Start() override;
    void RewardedAdShowed();

    // One countdown tick; public so scene content or a later countdown can drive it.
    Routine Wait();

private:
    void UpdateTimer();
};
