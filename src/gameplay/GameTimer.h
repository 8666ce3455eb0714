#pragma once
// The level's countdown: takes the level's time limit at start, shows the remaining time as minutes
// and seconds, and runs it down one `Wait` tick per second of game time while the level is in play.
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

    // Whether the player is at the level: shown with its controls, so not during a cinematic, the
    // pause panel or an outcome.
    static bool LevelInPlay();

private:
    void UpdateTimer();
    Routine CountDown();
    void TimeRanOut();
};
