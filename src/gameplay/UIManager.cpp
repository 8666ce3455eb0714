/*
 * Runs the level's on-screen buttons and its outcome, from pick and next-task presses to the
 * pause, complete and failed panels. An outcome starts when OnLevelComplete or OnLevelFailed is
 * invoked: the listener added in Start hides the controls, plays a clip and starts a delay
 * routine, which then calls LevelCOmplete or LevelFailed to open the panel. The level record and
 * scene objects come from the GamePlayHandler, the held mode and level from the GameManagerScript.
 * The time scale is shared state: pausing and the outcome panels set it to 0, and the buttons that
 * leave those panels set it back to 1.
 */
#include "gameplay/UIManager.h"

#include <string>

#include "ads/AdsCalling.h"
#include "analytics/AnalyticsAdsManager.h"
#include "frontend/AudioClipsSource.h"
#include "frontend/LevelCompleteHandler.h"
#include "frontend/LevelFailedHandler.h"
#include "frontend/PausePanelHandler.h"
#include "frontend/SoundManager.h"
#include "gameplay/GameManagerScript.h"
#include "gameplay/GamePlayHandler.h"
#include "gameplay/LevelRules.h"
#include "gameplay/LevelsManager.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace {
// The component a panel carries; a panel without it fails the callback like an absent reference.
template <class T>
T& PanelHandler(const SceneObject& panel) {
    return Handle<T>(panel->GetComponent<T>()).Require();
}

// The caller supplies the colon before the action, so level 4 with ":Requested" gives
// "Gameplay:Level_4:Requested".
std::string LevelEvent(int level, const char* what) { return "Gameplay:Level_" + std::to_string(level) + what; }
}  // namespace

// The static local is built on the first call and returned as is afterwards. OnCompletion and
// OnFailure are not in the table, since they are reached through the listeners that Start adds.
const ComponentType& UIManager::StaticType() {
    static const ComponentType type = ComponentType::Of<UIManager>("UIManager")
                                          .Field<&UIManager::PickBtn>("PickBtn")
                                          .Field<&UIManager::pickNext>("pickNext")
                                          .Field<&UIManager::PausePanel>("PausePanel")
                                          .Field<&UIManager::LevelFailedPanel>("LevelFailedPanel")
                                          .Field<&UIManager::LevelCompletePanel>("LevelCompletePanel")
                                          .Field<&UIManager::EndFadeInPanel>("EndFadeInPanel")
                                          .Field<&UIManager::BloodImg>("BloodImg")
                                          .Field<&UIManager::OnLevelComplete>("OnLevelComplete")
                                          .Field<&UIManager::OnLevelFailed>("OnLevelFailed")
                                          .Field<&UIManager::hint>("hint")
                                          .Field<&UIManager::hintPanel>("hintPanel")
                                          .Method<&UIManager::OnClickPickBtn>("OnClickPickBtn")
                                          .Method<&UIManager::OnClickNextTask>("OnClickNextTask")
                                          .Method<&UIManager::onClickContinueBtn>("onClickContinueBtn")
                                          .Method<&UIManager::Pause>("Pause")
                                          .Method<&UIManager::Resume>("Resume")
                                          .Method<&UIManager::Restart>("Restart")
                                          .Method<&UIManager::Home>("Home")
                                          .Method<&UIManager::DisAblePlayer>("DisAblePlayer")
                                          .Method<&UIManager::LevelCOmplete>("LevelCOmplete")
                                          .Method<&UIManager::LevelFailed>("LevelFailed")
                                          .Method<&UIManager::ActiveBloodImg>("ActiveBloodImg")
                                          .Method<&UIManager::DelayInLevelComplete>("DelayInLevelComplete")
                                          .Method<&UIManager::DelayInLevelFailed>("DelayInLevelFailed");
    return type;
}

// The latest manager to awake takes the static, unlike GameTimer, where the first live one keeps
// it.
void UIManager::Awake() { instance = this; }

// The outcome events reach their handlers only once this has run; an Invoke before it would start
// neither delay.
void UIManager::Start() {
    AnalyticsAdsManager::instance->SendDesignEvent("Gameplay:Started");
    OnLevelComplete.AddListener([this] { OnCompletion(); });
    OnLevelFailed.AddListener([this] { OnFailure(); });
}

// Hiding the controls at once also makes GameTimer::LevelInPlay false, so the countdown takes no
// further ticks while the delay runs and cannot fail a level already won.
void UIManager::OnCompletion() {
    StartRoutine(DelayInLevelComplete());
    GamePlayHandler::instance->PlayerControls->SetActive(false);
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->LevelSuccessClip);
}

// With the controls hidden, GameTimer::TimeRanOut returns early, so a loss from another cause is
// not reported again by the clock during the ten-second wait.
void UIManager::OnFailure() {
    Log::Message("delegate of fail ");
    StartRoutine(DelayInLevelFailed());
    GamePlayHandler::instance->PlayerControls->SetActive(false);
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->LevelFailedClip);
}

// The wait counts game time, so it needs a running time scale and stands still while the game is
// paused.
Routine UIManager::DelayInLevelComplete() {
    co_await WaitSeconds(5);
    LevelCOmplete();
}

Routine UIManager::DelayInLevelFailed() {
    co_await WaitSeconds(10);
    Log::Message("1");
    LevelFailed();
}

void UIManager::OnClickPickBtn() {
    Log::Message("Button Clicked");
    GamePlayHandler& director = *GamePlayHandler::instance;
    Levels& record = director.CurrentRecord();
    if (record.hintObj) record.hintObj->SetActive(false);
    director.DisablePickables();
    director.ObjectivePanel->SetActive(false);
    PickBtn->SetActive(false);
    const GameManagerScript& state = *GameManagerScript::instance;
    // Only campaign levels whose end point waits for the pick place it here. Level 3 does so;
    // level 2 does not, because its end point is already there from the start.
    if (state.CurrentMode == 0 && LevelRules::EndPointByPick(state.CurrentLevel)) {
        Log::Message("pick");
        director.ActiveEndPoint();
    }
}

void UIManager::OnClickNextTask() {
    GamePlayHandler& director = *GamePlayHandler::instance;
    Levels& record = director.CurrentRecord();
    const int level = GameManagerScript::instance->CurrentLevel;
    if (record.hintObj) record.hintObj->SetActive(false);
    // The hint button and panel are touched only when the record has a hint, so levels without one
    // leave them as they are.
    if (record.hint) {
        hint->SetActive(false);
        hintPanel->SetActive(false);
    }
    if (level == 6) LevelsManager::instance->trappedMan->SetActive(false);
    if (level == 8) LevelsManager::instance->cage->SetActive(false);
    if (level == 10 || level == 11) LevelsManager::instance->trappedFriend->SetActive(false);
    Log::Message("pickNext");
    director.DisablePickables();
    pickNext->SetActive(false);
    director.ObjectiveText->SetText(record.levelObj2);
    director.ObjectivePanel->SetActive(true);
    if (LevelRules::HasSecondTask(level)) {
        // Index 1 is the second task's object. A record for level 4, 6, 8, 10 or 11 with fewer
        // than two pickables makes at() throw. The reveal follows DisablePickables so that the new
        // object stays visible.
        const SceneObject& secondTask = record.Pickables.at(1);
        secondTask->SetActive(true);
        // In levels 4, 6 and 8 the object starts with its collision volume off, so showing it
        // alone would not make it touchable.
        Handle<BoxCollider>(secondTask->GetComponent<BoxCollider>())->SetEnabled(true);
    }
}

void UIManager::onClickContinueBtn() {
    // Must come before the completion route below, whose five-second delay would never elapse with
    // game time stopped.
    Time::SetTimeScale(1);
    GameManagerScript& state = *GameManagerScript::instance;
    if (state.CurrentMode == 0) {
        if (state.CurrentLevel < LevelRules::kLastContinueLevel) {
            // Raised before the event is built, so the event names the level about to load:
            // continuing from 18 reports and loads 19. At 19 the other branch ends the campaign
            // instead.
            state.CurrentLevel += 1;
            AnalyticsAdsManager::instance->SendDesignEvent(LevelEvent(state.CurrentLevel, ":Requested"));
            state.ChangeScene("Loading");
        } else {
            OnLevelComplete.Invoke();
            state.CurrentLevel = 0;
        }
        Log::Message("Loading Next Level");
        SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->PlayButtonClick);
    }
    AdsCalling::instance->ShowadmobInterstitial();
}

// Stopping game time also freezes the countdown and a pending outcome delay, which carry on after
// Resume.
void UIManager::Pause() {
    Time::SetTimeScale(0);
    GamePlayHandler::instance->PlayerControls->SetActive(false);
    PausePanel->SetActive(true);
    PanelHandler<PausePanelHandler>(PausePanel).OpenPanel();
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->GenericButtonClip);
}

// The pause panel's close gives the controls back and hides the panel once it has shrunk.
void UIManager::Resume() {
    Time::SetTimeScale(1);
    PanelHandler<PausePanelHandler>(PausePanel).ClosePanel();
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->GenericButtonClip);
    AdsCalling::instance->ShowadmobInterstitial();
}

// The held level is left alone, so unlike continue this does not move the player on.
void UIManager::Restart() {
    Time::SetTimeScale(1);
    GameManagerScript::instance->ChangeScene("Loading");
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->GenericButtonClip);
    AdsCalling::instance->ShowadmobInterstitial();
}

// The saved level is untouched; only the held one goes back to 0.
void UIManager::Home() {
    GameManagerScript& state = *GameManagerScript::instance;
    // Sent before the held level is reset below, so it names the level being left, not level 0.
    AnalyticsAdsManager::instance->SendDesignEvent(LevelEvent(state.CurrentLevel, ":HomeBtnClicked"));
    Time::SetTimeScale(1);
    state.ChangeScene("MainMenu");
    state.CurrentLevel = 0;
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->GenericButtonClip);
    AdsCalling::instance->ShowadmobInterstitial();
}

void UIManager::DisAblePlayer() {
    GamePlayHandler& director = *GamePlayHandler::instance;
    director.Player->SetActive(false);
    director.PlayerControls->SetActive(false);
}

void UIManager::LevelCOmplete() {
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->LevelSuccessClip);
    LevelCompletePanel->SetActive(true);
    DisAblePlayer();
    PanelHandler<LevelCompleteHandler>(LevelCompletePanel).OpenPanel();
    const GameManagerScript& state = *GameManagerScript::instance;
    // Other modes leave here, so the completed-level record and the time stop belong to the
    // campaign. With 5 saved, finishing level 3 keeps 5 and finishing level 6 writes 6.
    if (state.CurrentMode != 0) return;
    // The record of completed levels only ever rises.
    if (Preferences::GetInt("LevelsCompletedMode1", 0) < state.CurrentLevel)
        Preferences::SetInt("LevelsCompletedMode1", state.CurrentLevel);
    Time::SetTimeScale(0);
}

void UIManager::LevelFailed() {
    Time::SetTimeScale(0);
    Log::Message("rewarded called on failed ");
    DisAblePlayer();
    GamePlayHandler& director = *GamePlayHandler::instance;
    // This is the director's scene object for the timer, not the GameTimer component itself; the
    // clock's image and text are separate objects and are hidden one by one.
    director.GameTimer->SetActive(false);
    director.TimerImg->SetActive(false);
    director.TimerText->SetActive(false);
    director.PlayerControls->SetActive(false);
    director.Player->SetActive(false);
    director.ObjectivePanel->SetActive(false);
    LevelFailedPanel->SetActive(true);
    PanelHandler<LevelFailedHandler>(LevelFailedPanel).OpenPanel();
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->LevelFailedClip);
    // On game time, which step one has just stopped, so the shake waits for the game to run again.
    Tweens::ShakePosition(director.PlayerCam->transform(), 2, 1, 10, 90, true);
}

// Hides the overlay; it never shows it.
void UIManager::ActiveBloodImg() { BloodImg->SetActive(false); }
