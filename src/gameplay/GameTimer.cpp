/*
 * Keeps the remaining seconds in finalcountdown: Start fills it from the record being played, and
 * each Wait lowers it and redraws the text through UpdateTimer.
 */
#include "gameplay/GameTimer.h"

#include <cmath>

#include "gameplay/GamePlayHandler.h"
#include "platform/Log.h"
#include "platform/TextFormat.h"

const ComponentType& GameTimer::StaticType() {
    static const ComponentType type = ComponentType::Of<GameTimer>("GameTimer")
                                          .Field<&GameTimer::CountDownStratValue>("CountDownStratValue")
                                          .Field<&GameTimer::finalcountdown>("finalcountdown")
                                          .Field<&GameTimer::TimerUI>("TimerUI")
                                          .Field<&GameTimer::ClockTick>("ClockTick")
                                          .Method<&GameTimer::RewardedAdShowed>("RewardedAdShowed");
    return type;
}

void GameTimer::Awake() {
    // The first live timer keeps the static; a second one stays alive without it.
    if (!instance) instance = this;
}

// Needs the director's static, which its Awake sets, and replaces the default of 180 with the
// record's limit.
void GameTimer::Start() { finalcountdown = GamePlayHandler::instance->CurrentRecord().LevelTime; }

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
