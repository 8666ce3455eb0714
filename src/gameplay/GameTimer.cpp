#include "gameplay/GameTimer.h"

#include <cmath>

#include "gameplay/GamePlayHandler.h"
#include "gameplay/UIManager.h"
#include "platform/Log.h"
#include "platform/TextFormat.h"

const ComponentType& GameTimer::StaticType() {
    static const ComponentType type = ComponentType::Of<GameTimer>("GameTimer")
                                          .Field<&GameTimer::CountDownStratValue>("CountDownStratValue")
                                          .Field<&GameTimer::finalcountdown>("finalcountdown")
                                          .Field<&GameTimer::TimerUI>("TimerUI")
                                          .Field<&GameTimer::ClockTick>("ClockTick")
                                          .Method<&GameTimer::RewardedAdShowed>("RewardedAdShowed")
                                          .Method<&GameTimer::Wait>("Wait");
    return type;
}

void GameTimer::Awake() {
    // The first live timer keeps the static; a second one stays alive without it.
    if (!instance) instance = this;
}

void GameTimer::Start() {
    finalcountdown = GamePlayHandler::instance->CurrentRecord().LevelTime;
    if (instance == this) StartRoutine(CountDown());
}

bool GameTimer::LevelInPlay() {
    const GamePlayHandler& director = *GamePlayHandler::instance;
    if (!director.Player || !director.Player->activeInHierarchy()) return false;
    if (!director.PlayerControls || !director.PlayerControls->activeInHierarchy()) return false;
    // The end point's fade: the level is won and its cinematic is on the way.
    const UIManager* hud = UIManager::instance.Get();
    return hud == nullptr || !hud->EndFadeInPanel || !hud->EndFadeInPanel->activeInHierarchy();
}

// A player reads the countdown as a time limit, so it is one: a tick each second of game time spent
// at the level (pause and the outcome panels stop game time; cinematics hide the player), and at an
// exact 0, as the tick counts it, the level fails the usual way. Below 0 (a level time in fractions
// of a second) it stops, since the tick never finds an exact 0.
Routine GameTimer::CountDown() {
    UpdateTimer();
    while (true) {
        co_await WaitSeconds(1);
        if (finalcountdown == 0) co_return TimeRanOut();
        if (finalcountdown < 0) co_return;
        if (LevelInPlay()) StartRoutine(Wait());
    }
}

void GameTimer::TimeRanOut() {
    if (!LevelInPlay()) return;  // the level ended (won, lost or left) in the tick's last second
    Log::Message("Level failed: time ran out");
    UIManager::instance->OnLevelFailed.Invoke();
}

void GameTimer::RewardedAdShowed() { Log::Message("Rewarded"); }

void GameTimer::UpdateTimer() {
    // 125 seconds give 2 whole minutes here and a remainder of 5 below, shown as 02:05.
    const float minutes = std::floor(finalcountdown / 60);
    // The remainder keeps the sign of the remaining time.
    const float seconds = std::floor(std::fmod(finalcountdown, 60.0f));
    TimerUI->SetText(TextFormat::Padded(minutes, 2) + ":" + TextFormat::Padded(seconds, 2));
}

Routine GameTimer::Wait() {
    // The second is taken off and shown before the wait, so a tick that starts at 1 shows 00:00
    // for a second before the failure is logged.
    finalcountdown -= 1;
    UpdateTimer();
    co_await WaitSeconds(1);
    if (finalcountdown == 0) {
        finalcountdown = 0;
        Log::Message("Level Failed///////////////");
    } else {
        ClockTick = false;
    }
}
