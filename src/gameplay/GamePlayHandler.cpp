/*
 * Sets up and runs one level from the Levels record that the shared game state's mode and level
 * select. Start stores the saved level in that state first, since the later steps look the record
 * up again through CurrentRecord. In mode 0, levels after the first become playable at once, while
 * level 0 starts a cinematic and a timed routine that does the same playable set-up later. Ending
 * a level hides the play objects, shows a cinematic and brings up the continue panel, on separate
 * routines with their own waits.
 */
#include "gameplay/GamePlayHandler.h"

#include <algorithm>
#include <string>

#include "ads/AdsCalling.h"
#include "ads/MyPkgManager.h"
#include "analytics/AnalyticsAdsManager.h"
#include "frontend/AudioClipsSource.h"
#include "frontend/SoundManager.h"
#include "frontend/SoundSwitch.h"
#include "gameplay/GameManagerScript.h"
#include "gameplay/LevelRules.h"
#include "gameplay/LevelsManager.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/TextFormat.h"
#include "platform/TouchControls.h"

// Start passes "ArrowActive" to Invoke as text, so that string and the name registered here must
// stay equal.
const ComponentType& GamePlayHandler::StaticType() {
    static const ComponentType type =
        ComponentType::Of<GamePlayHandler>("GamePlayHandler")
            .Field<&GamePlayHandler::GameModes>("GameModes")
            .Field<&GamePlayHandler::Player>("Player")
            .Field<&GamePlayHandler::PlayerCam>("PlayerCam")
            .Field<&GamePlayHandler::PlayerControls>("PlayerControls")
            .Field<&GamePlayHandler::PlayerShakeCam>("PlayerShakeCam")
            .Field<&GamePlayHandler::EndPoint>("EndPoint")
            .Field<&GamePlayHandler::ObjectivePanel>("ObjectivePanel")
            .Field<&GamePlayHandler::ObjectiveText>("ObjectiveText")
            .Field<&GamePlayHandler::index>("index")
            .Field<&GamePlayHandler::DeathCin>("DeathCin")
            .Field<&GamePlayHandler::DeathCinTime>("DeathCinTime")
            .Field<&GamePlayHandler::ContinueBtn>("ContinueBtn")
            .Field<&GamePlayHandler::ContinuePanel>("ContinuePanel")
            .Field<&GamePlayHandler::StartCinObj>("StartCinObj")
            .Field<&GamePlayHandler::StartCinTime>("StartCinTime")
            .Field<&GamePlayHandler::GameTimer>("GameTimer")
            .Field<&GamePlayHandler::TimerText>("TimerText")
            .Field<&GamePlayHandler::TimerImg>("TimerImg")
            .Field<&GamePlayHandler::lasttask>("lasttask")
            .Field<&GamePlayHandler::hintObj>("hintObj")
            .Field<&GamePlayHandler::arrow>("arrow")
            .Field<&GamePlayHandler::NUN>("NUN")
            .Field<&GamePlayHandler::DoorToUnUnlock>("DoorToUnUnlock")
            .Field<&GamePlayHandler::EffectsButton>("EffectsButton")
            .Field<&GamePlayHandler::MusicButton>("MusicButton")
            .Field<&GamePlayHandler::EffectButtonEnable>("EffectButtonEnable")
            .Field<&GamePlayHandler::EffectButtonDisable>("EffectButtonDisable")
            .Field<&GamePlayHandler::MusicButtonEnable>("MusicButtonEnable")
            .Field<&GamePlayHandler::MusicButtonDisable>("MusicButtonDisable")
            .Method<&GamePlayHandler::ActiveEnv>("ActiveEnv")
            .Method<&GamePlayHandler::ActivePlayer>("ActivePlayer")
            .Method<&GamePlayHandler::ActiveObjective>("ActiveObjective")
            .Method<&GamePlayHandler::ActivePickables>("ActivePickables")
            .Method<&GamePlayHandler::DisablePickables>("DisablePickables")
            .Method<&GamePlayHandler::ActiveEndPoint>("ActiveEndPoint")
            .Method<&GamePlayHandler::ActiveTutorial>("ActiveTutorial")
            .Method<&GamePlayHandler::ArrowActive>("ArrowActive")
            .Method<&GamePlayHandler::OnClickHintObj>("OnClickHintObj")
            .Method<&GamePlayHandler::adsCalling>("adsCalling")
            .Method<&GamePlayHandler::EffectsEnable>("EffectsEnable")
            .Method<&GamePlayHandler::MusicEnable>("MusicEnable")
            .Method<&GamePlayHandler::StartCinDelay>("StartCinDelay")
            .Method<&GamePlayHandler::EndCinDelay>("EndCinDelay")
            .Method<&GamePlayHandler::ActiveEndtCin>("ActiveEndtCin")
            .Method<&GamePlayHandler::ActiveEndBtn>("ActiveEndBtn")
            .Method<&GamePlayHandler::ActiveContinueBtn>("ActiveContinueBtn")
            .Method<&GamePlayHandler::ActiveDeathCin>("ActiveDeathCin");
    return type;
}

// The newest handler takes over the handle without a duplicate check, unlike SoundManager, because
// this object belongs to its scene.
void GamePlayHandler::Awake() {
    instance = this;
    // Re-arms the enemies' one-attack latch for this scene.
    Preferences::SetInt("attack", 0);
}

Levels& GamePlayHandler::CurrentRecord() {
    const GameManagerScript& state = *GameManagerScript::instance;
    // The mode is not clamped as the level is: at() throws for a mode outside GameModes, and a
    // negative one becomes a huge index and throws too.
    std::vector<Levels>& levels = GameModes.at(static_cast<std::size_t>(state.CurrentMode)).GameLevels;
    // An empty catalogue fails the callback like any bad index.
    if (levels.empty()) return levels.at(0);
    // A saved level past the catalogue plays its last record (the start step logs it); below 0, the first.
    const std::size_t last = levels.size() - 1;
    const std::size_t wanted = static_cast<std::size_t>(std::max(0, state.CurrentLevel));
    // With 5 records last is 4: level 2 plays record 2, level 7 plays record 4 and level -1 plays
    // record 0. The reference points into GameModes, so it must not be kept across a change to
    // those vectors.
    return levels[wanted < last ? wanted : last];
}

void GamePlayHandler::Start() {
    GameManagerScript& state = *GameManagerScript::instance;
    const int mode = state.CurrentMode;
    // Runs before the saved level is loaded, so it sees the level held from the previous scene.
    if (mode == 0 && state.CurrentLevel == 3 && DoorToUnUnlock) DoorToUnUnlock->SetActive(false);
    // Must be stored before the first CurrentRecord call below, which reads the level from the
    // shared state and would otherwise return the previous scene's record.
    state.CurrentLevel = SavedLevel();
    const int level = state.CurrentLevel;
    NotePastTheCatalogue(mode, level);
    AnalyticsAdsManager::instance->SendDesignEvent("Gameplay:Level_" + std::to_string(level) + ":Started");
    Levels& record = CurrentRecord();
    // The hint object shows at once and the arrow follows 6 seconds later.
    if (record.hint) {
        if (hintObj) hintObj->SetActive(true);
        Invoke("ArrowActive", 6);
    }
    Log::Message("current level " + std::to_string(level));
    // Other modes skip this set-up, and with it the tutorial, player placement, objective and
    // pickables; they get only the steps around it.
    if (mode == 0) SetUpCampaignLevel(level);
    if (record.Nun1) record.Nun1->SetActive(true);
    if (record.ScaryNurse) record.ScaryNurse->SetActive(true);
    // The second task is the pickable at index 1, so a level these rules select needs at least two
    // pickables in its record, or at() throws.
    if (LevelRules::SecondTaskStartsUntouchable(level)) SetCollisionVolume(record.Pickables.at(1), false);
    // Has to follow the campaign set-up: in a level that is playable at once, ActivePickables has
    // just switched on every pickable, this one included.
    if (LevelRules::HasSecondTask(level)) record.Pickables.at(1)->SetActive(false);
    // The sound manager outlives the scene: the HUD's switches start from what it plays.
    if (const SoundManager* sounds = SoundManager::Instance.Get()) {
        // Only the flags and faces change here. Going through FlipSwitch instead would reverse the
        // player's choice and play a click.
        ShowSoundSwitch(musicStatus, MusicButtonEnable, MusicButtonDisable, sounds->MusicEnabled());
        ShowSoundSwitch(effectStatus, EffectButtonEnable, EffectButtonDisable, sounds->EffectsEnabled());
    }
    AdsCalling::instance->showBanner();
}

// The saved level only grows, so a negative one comes from a damaged or hand-edited preferences
// file: it is mended to 0, or the level would come up empty and every end point would keep it below 0.
int GamePlayHandler::SavedLevel() {
    // A first run has no stored value and starts at level 0.
    const int saved = Preferences::GetInt("CurrentLevel", 0);
    if (saved >= 0) return saved;
    Log::Warning("saved level " + std::to_string(saved) + " is below 0; playing level 0");
    Preferences::SetInt("CurrentLevel", 0);
    return 0;
}

// Only logs; the choice of record is made by CurrentRecord. With 5 records, level 4 is silent and
// level 5 reports record 4.
void GamePlayHandler::NotePastTheCatalogue(int mode, int level) {
    const std::size_t records = GameModes.at(static_cast<std::size_t>(mode)).GameLevels.size();
    // The sign is tested before the cast, which would turn a negative level into a huge number and
    // report it as past the end.
    if (records == 0 || level < 0 || static_cast<std::size_t>(level) < records) return;
    Log::Message("level " + std::to_string(level) + " is past the last record of mode " + std::to_string(mode) +
                 "; playing record " + std::to_string(records - 1));
}

// Level 0 opens with the start cinematic and becomes playable 10 seconds later.
void GamePlayHandler::SetUpCampaignLevel(int level) {
    // Runs for level 0 too, so its tutorial object is on while the start cinematic plays.
    ActiveTutorial();
    if (level != 0) {
        SetUpPlayableLevel();
    } else {
        if (NUN) NUN->SetActive(false);
        // Both routines start together, so the 10 seconds in ActiveLevel count from here and not
        // from the end of the cinematic.
        StartCinDelay();
        StartRoutine(ActiveLevel());
    }
    // In level 0 this shows again the end point that the cinematic has just hidden.
    if (LevelRules::EndPointAtStart(level)) ActiveEndPoint();
}

// Shared by levels that start at once and by ActiveLevel after its wait. It switches back on the
// player and controls that StartCinDelay hid; the objective panel returns only if the record has
// an objective.
void GamePlayHandler::SetUpPlayableLevel() {
    TouchControls::SetCursorLocked(false);
    ObjectiveText->SetText("");
    ActiveEnv();
    ActivePlayer();
    ActiveObjective();
    ActivePickables();
}

// Copies position and rotation but not scale, so the object keeps its own size. The marker must be
// assigned.
void GamePlayHandler::PlaceAt(GameObject& object, const SceneObject& marker) {
    const Transform& target = marker->transform();
    object.transform().SetPosition(target.position());
    object.transform().SetRotation(target.rotation());
}

void GamePlayHandler::ActiveEnv() {
    Levels& record = CurrentRecord();
    if (record.CurrentEnv) record.CurrentEnv->SetActive(true);
}

void GamePlayHandler::ActivePlayer() {
    // Placed while still hidden in level 0, so the player first appears at the marker and not
    // where the cinematic left off.
    PlaceAt(*Player, CurrentRecord().PlayerPos);
    Player->SetActive(true);
    PlayerCam->SetActive(true);
    PlayerControls->SetActive(true);
}

void GamePlayHandler::ActiveObjective() {
    const std::string& objective = CurrentRecord().LevelObjective;
    // Without an objective the panel is left as it was, neither shown nor hidden.
    if (objective.empty()) return;
    index = 0;
    // Written one character at a time onto what the text holds (the caller has just emptied it).
    std::string shown = ObjectiveText->text();
    // There is no wait between letters: "Run" sets R, Ru and Run within this one call, so the full
    // text is in place before the panel shows.
    for (char letter : objective) {
        shown += letter;
        ObjectiveText->SetText(shown);
    }
    ObjectivePanel->SetActive(true);
}

// Covers the second task's pickable as well; Start hides that one afterwards where the level's
// rules ask for it.
void GamePlayHandler::ActivePickables() {
    for (SceneObject& pickable : CurrentRecord().Pickables) pickable->SetActive(true);
}

void GamePlayHandler::DisablePickables() {
    for (SceneObject& pickable : CurrentRecord().Pickables) {
        pickable->SetActive(false);
        Log::Message("disabled " + pickable->name());
    }
}

// One end point object serves every level and is moved to the current record's marker before it
// shows.
void GamePlayHandler::ActiveEndPoint() {
    PlaceAt(*EndPoint, CurrentRecord().EndPointPos);
    EndPoint->SetActive(true);
}

void GamePlayHandler::ActiveTutorial() {
    Levels& record = CurrentRecord();
    if (record.footstepsTutorial) record.footstepsTutorial->SetActive(true);
}

void GamePlayHandler::ArrowActive() {
    if (arrow) arrow->SetActive(true);
}

// Shows the record's own hint object, which is separate from the handler's hintObj that Start
// switches on. The text and panel belong to LevelsManager and are shared by all levels, so the
// text is replaced before the panel opens.
void GamePlayHandler::OnClickHintObj() {
    Levels& record = CurrentRecord();
    if (record.hintObj) record.hintObj->SetActive(true);
    LevelsManager& props = *LevelsManager::instance;
    props.HintText->SetText(record.hintText);
    props.hintPanel->SetActive(true);
}

void GamePlayHandler::adsCalling() {
    // The rectangle's loaded flag, not a rewarded one, decides whether the hint ad is offered.
    if (Orvane_Studios::MyPkgManager::Instance->isAdmobRectLoaded)
        AdsCalling::instance->ShowRewardedAdmon();
    else
        AdsCalling::instance->ShowadmobInterstitial();
}

void GamePlayHandler::EffectsEnable() { FlipSwitch(effectStatus, EffectButtonEnable, EffectButtonDisable, SoundSwitch::Effects); }

void GamePlayHandler::MusicEnable() { FlipSwitch(musicStatus, MusicButtonEnable, MusicButtonDisable, SoundSwitch::Music); }

void GamePlayHandler::FlipSwitch(bool& status, const SceneObject& enable, const SceneObject& disable, SoundSwitch which) {
    // The click is requested before the flip, while the effects source is still in its old state.
    // The manager must exist for this call, although FlipSoundSwitch itself accepts none.
    SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->GenericButtonClip);
    FlipSoundSwitch(status, enable, disable, which, SoundManager::Instance.Get());
}

// Switches only the collider, so the object stays visible but cannot be touched. The object must
// have a BoxCollider.
void GamePlayHandler::SetCollisionVolume(const SceneObject& object, bool on) {
    Handle<BoxCollider>(object->GetComponent<BoxCollider>())->SetEnabled(on);
}

// ---- Cinematics ------------------------------------------------------------------------------

void GamePlayHandler::StartCinDelay() {
    // Everything the player could see or use is hidden before the cinematic starts; the hiding is
    // immediate, and only the routine waits.
    ObjectivePanel->SetActive(false);
    Player->SetActive(false);
    PlayerControls->SetActive(false);
    EndPoint->SetActive(false);
    StartRoutine(ActiveStartCin());
}

Routine GamePlayHandler::ActiveStartCin() {
    StartCinObj->SetActive(true);
    co_await WaitSeconds(StartCinTime);
    StartCinObj->SetActive(false);
}

// Does not stop the start cinematic: a longer one stays over the playable level until its own end.
Routine GamePlayHandler::ActiveLevel() {
    // Independent of StartCinTime: a cinematic of 8 seconds leaves 2 seconds before the level is
    // playable, and one of 12 overlaps play by 2.
    co_await WaitSeconds(10);
    SetUpPlayableLevel();
}

// Returns as soon as the routine has started. It does not bring up the continue panel, which needs
// its own call to ActiveEndBtn.
void GamePlayHandler::EndCinDelay() {
    Player->SetActive(false);
    PlayerControls->SetActive(false);
    EndPoint->SetActive(false);
    LevelsManager::instance->hintPanel->SetActive(false);
    ObjectivePanel->SetActive(false);
    Levels& record = CurrentRecord();
    if (record.Nun1) record.Nun1->SetActive(false);
    if (record.ScaryNurse) record.ScaryNurse->SetActive(false);
    // Only the first end cinematic is started here; a record without one ends the routine at once.
    StartRoutine(ActiveEndtCin(0));
}

Routine GamePlayHandler::ActiveEndtCin(int index) {
    const std::size_t at = static_cast<std::size_t>(index);
    std::vector<SceneObject>& objects = CurrentRecord().EndCinObj;
    // The parameter hides the field of the same name. With 2 objects, indexes 0 and 1 can play;
    // index 2, a negative index or an unassigned entry ends the routine quietly.
    if (index < 0 || at >= objects.size() || !objects[at]) co_return;
    // A copy of the handle, so the object hidden after the wait is the one shown before it, even
    // if the current level has changed meanwhile.
    const SceneObject cinematic = objects[at];
    cinematic->SetActive(true);
    Log::Message("CIN OBJ" + cinematic->name());
    // EndCinTime runs parallel to EndCinObj: each cinematic needs its seconds at the same index,
    // or at() throws.
    const int seconds = CurrentRecord().EndCinTime.at(at);
    co_await WaitSeconds(seconds);
    Log::Message("wait for seconds " + std::to_string(seconds));
    cinematic->SetActive(false);
}

// Gives callers a plain method that starts the routine on this component.
void GamePlayHandler::ActiveEndBtn() { StartRoutine(ActiveContinueBtn()); }

Routine GamePlayHandler::ActiveContinueBtn() {
    // Sends the level number itself, not the clamped record index: level 7 in a catalogue of 5 is
    // reported as level 7.
    AnalyticsAdsManager::instance->SendDesignEvent("Gameplay:Level_" +
                                                   std::to_string(GameManagerScript::instance->CurrentLevel) +
                                                   ":Completed");
    const std::vector<int>& times = CurrentRecord().EndCinTime;
    // Waits as long as end cinematic 0 lasts, so when both start together the panel appears as the
    // cinematic ends. With no times listed it shows without waiting.
    if (!times.empty()) co_await WaitSeconds(times[0]);
    ContinuePanel->SetActive(true);
    ContinueBtn->SetActive(true);
}

Routine GamePlayHandler::ActiveDeathCin() {
    ObjectivePanel->SetActive(false);
    DeathCin->SetActive(true);
    CurrentRecord().Nun1->SetActive(false);
    // The wait only sets when the routine finishes; DeathCin is still showing afterwards, as
    // nothing here hides it.
    co_await WaitSeconds(DeathCinTime);
}
