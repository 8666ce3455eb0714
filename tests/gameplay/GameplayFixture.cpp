/*
 * Builds the world that the gameplay tests run in: managers, a HUD, a director with two level
 * catalogues, and props. SetUp() registers the scenes and creates the managers in "Loading", so
 * they exist before a test calls EnterLevel() to load "GamePlay". The builder for that scene runs
 * on each load and points director, hud, props and timer at the new objects. The remaining helpers
 * press buttons by method name, look objects up by name and count sounds. Pointers a test keeps
 * from an earlier load must not be used after the next one.
 */
#include "GameplayFixture.h"

#include <memory>

#include "ads/AdsCalling.h"
#include "ads/GoogleAdController.h"
#include "ads/MyPkgManager.h"
#include "analytics/AnalyticsAdsManager.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "frontend/AudioClipsSource.h"
#include "frontend/LevelCompleteHandler.h"
#include "frontend/LevelFailedHandler.h"
#include "frontend/PausePanelHandler.h"
#include "frontend/SoundManager.h"
#include "platform/Collider.h"
#include "platform/Preferences.h"
#include "platform/Text.h"

namespace {
AudioClip NamedClip(const char* name) {
    auto data = std::make_shared<AudioClipData>();
    data->name = name;
    data->samples.assign(441, 0);
    return AudioClip(data);
}

// A part of a panel, scaled to 0 as content authors them so the pop-in shows.
GameObject& Part(Engine& e, const char* name, GameObject& panel) {
    GameObject& part = e.CreateObject(name, &panel);
    part.transform().SetLocalScale(Vector3::zero());
    return part;
}

// Starts the object inactive, so when a test later finds it active, something must have switched
// it on.
GameObject& Hidden(Engine& e, const std::string& name, GameObject* parent = nullptr) {
    GameObject& object = e.CreateObject(name, parent);
    object.SetActive(false);
    return object;
}

GameObject& Marker(Engine& e, const std::string& name, Vector3 at, float yaw) {
    GameObject& marker = e.CreateObject(name);
    marker.transform().SetPosition(at);
    marker.transform().SetEulerAngles({0, yaw, 0});
    return marker;
}

// The tag joins mode and level, so object names are unique across both catalogues: mode 0, level 5
// gives "HintObj_0_5". Tests find a record's objects by these names.
Levels MakeLevel(Engine& e, int mode, int level) {
    const std::string tag = std::to_string(mode) + "_" + std::to_string(level);
    Levels record;
    record.Nun1 = Hidden(e, "Nun_" + tag);
    record.ScaryNurse = Hidden(e, "Nurse_" + tag);
    record.footstepsTutorial = Hidden(e, "Footsteps_" + tag);
    record.CurrentEnv = Hidden(e, "Env_" + tag);
    record.LevelObjective = "Objective " + tag;
    record.levelObj2 = "Second task " + tag;
    // The level number is the x coordinate, so a position tells which record was used: level 5
    // puts the player at (5, 0, 1) and the end point at (5, 0, 50). The yaw differs as well, 90
    // against 180.
    record.PlayerPos = Marker(e, "PlayerPos_" + tag, {float(level), 0, 1}, 90);
    record.EndPointPos = Marker(e, "EndPos_" + tag, {float(level), 0, 50}, 180);
    for (int i = 0; i < 2; ++i) {
        GameObject& pickable = Hidden(e, "Pickup_" + tag + "_" + std::to_string(i));
        // Trigger colliders report contact without blocking the player.
        pickable.AddComponent<BoxCollider>().isTrigger = true;
        record.Pickables.push_back(pickable);
    }
    record.EndCinObj.push_back(Hidden(e, "EndCin_" + tag));
    record.EndCinTime.push_back(GameplayFixture::kEndCinTime);
    // Differs from record to record, so a timer value identifies its record: 90 for level 0, 109
    // for level 19.
    record.LevelTime = 90.0f + float(level);
    // Only mode 0 gets such a record, because the levels of mode 1 end at 2.
    record.hint = level == 5;
    record.hintText = "Look under the bed";
    record.hintObj = Hidden(e, "HintObj_" + tag);
    return record;
}

void BuildDirector(Engine& e, GamePlayHandler& d) {
    // Both modes must exist before the loops below index them. Mode 1 is kept at three records, so
    // a small level number is enough to run past its end.
    d.GameModes.resize(2);
    for (int level = 0; level < GameplayFixture::kLevels; ++level) d.GameModes[0].GameLevels.push_back(MakeLevel(e, 0, level));
    for (int level = 0; level < 3; ++level) d.GameModes[1].GameLevels.push_back(MakeLevel(e, 1, level));
    d.Player = e.CreateObject("Player");
    d.PlayerCam = e.CreateObject("PlayerCam");
    d.PlayerControls = e.CreateObject("PlayerControls");
    d.EndPoint = Hidden(e, "EndPoint");
    d.ObjectivePanel = Hidden(e, "ObjectivePanel");
    d.ObjectiveText = &e.CreateObject("ObjectiveText").AddComponent<Text>();
    d.DeathCin = Hidden(e, "DeathCin");
    d.DeathCinTime = 3;
    d.ContinueBtn = Hidden(e, "ContinueBtn");
    d.ContinuePanel = Hidden(e, "ContinuePanel");
    d.StartCinObj = Hidden(e, "StartCin");
    d.StartCinTime = GameplayFixture::kStartCinTime;
    d.TimerText = e.CreateObject("TimerText");
    d.TimerImg = e.CreateObject("TimerImg");
    d.hintObj = Hidden(e, "HintOffer");
    d.arrow = Hidden(e, "Arrow");
    d.NUN = e.CreateObject("NUN");
    d.DoorToUnUnlock = e.CreateObject("DoorToUnUnlock");
    // The "On" faces start shown and the "Off" faces hidden, in step with a sound manager that
    // starts with both switches on.
    d.EffectButtonEnable = e.CreateObject("EffectsOn");
    d.EffectButtonDisable = Hidden(e, "EffectsOff");
    d.MusicButtonEnable = e.CreateObject("MusicOn");
    d.MusicButtonDisable = Hidden(e, "MusicOff");
}

void BuildHud(Engine& e, UIManager& hud) {
    hud.PickBtn = Hidden(e, "PickBtn");
    hud.pickNext = Hidden(e, "pickNext");
    // The three panels with handlers are inactive before the handlers are attached and their parts
    // filled in, so none of them shows until something opens it.
    GameObject& pause = Hidden(e, "PausePanel");
    auto& pauseHandler = pause.AddComponent<PausePanelHandler>();
    pauseHandler.FG = Part(e, "PauseFG", pause);
    hud.PausePanel = pause;
    GameObject& failed = Hidden(e, "LevelFailedPanel");
    auto& failedHandler = failed.AddComponent<LevelFailedHandler>();
    failedHandler.FG = Part(e, "FailedFG", failed);
    failedHandler.Restart = Part(e, "FailedRestart", failed);
    failedHandler.Home = Part(e, "FailedHome", failed);
    hud.LevelFailedPanel = failed;
    GameObject& complete = Hidden(e, "LevelCompletePanel");
    auto& completeHandler = complete.AddComponent<LevelCompleteHandler>();
    completeHandler.FG = Part(e, "CompleteFG", complete);
    completeHandler.Text = Part(e, "CompleteText", complete);
    completeHandler.Home = Part(e, "CompleteHome", complete);
    hud.LevelCompletePanel = complete;
    hud.EndFadeInPanel = Hidden(e, "EndFadeInPanel");
    hud.BloodImg = e.CreateObject("BloodImg");
    hud.hint = e.CreateObject("HudHint");
    hud.hintPanel = e.CreateObject("HudHintPanel");
}

// The five level props carry the names of their fields, which lets a test table list them as plain
// strings.
void BuildProps(Engine& e, LevelsManager& props) {
    props.BedsideTable = Hidden(e, "BedsideTable");
    props.trappedFriend = Hidden(e, "trappedFriend");
    props.hintPanel = Hidden(e, "HintPanel");
    props.fuse = Hidden(e, "fuse");
    props.HintText = &e.CreateObject("HintText").AddComponent<Text>();
    props.trappedMan = Hidden(e, "trappedMan");
    props.cage = Hidden(e, "cage");
}
}  // namespace

void GameplayFixture::SetUp() {
    EngineFixture::SetUp();
    // Installed before the managers and scenes exist, so their first events are caught too. Only
    // the ids of design events are kept, in order of arrival, so front() is the first one since
    // SetUp().
    InstallAnalytics(*engine).eventListeners.push_back([this](const AnalyticsEventRecord& event) {
        if (event.kind == AnalyticsEventKind::Design) designEvents.push_back(event.id);
    });
    auto output = std::make_unique<RecordingAudioOutput>();
    // Kept for Plays(), because ownership of the output passes to the audio system on the next
    // line.
    audio = output.get();
    AudioSystem::Of(*engine).SetOutput(std::move(output));
    // These two scenes are empty; they are registered so that loading them by name succeeds.
    engine->RegisterScene("Loading", [](Engine&) {});
    engine->RegisterScene("MainMenu", [](Engine&) {});
    engine->RegisterScene("GamePlay", [this](Engine& e) {
        e.CreateObject("Ads").AddComponent<AdsCalling>();
        GameObject& root = e.CreateObject("Director");
        director = &root.AddComponent<GamePlayHandler>();
        hud = &e.CreateObject("HUD").AddComponent<UIManager>();
        props = &e.CreateObject("Props").AddComponent<LevelsManager>();
        GameObject& timerObject = e.CreateObject("GameTimer");
        timer = &timerObject.AddComponent<GameTimer>();
        timer->TimerUI = &e.CreateObject("TimerUI").AddComponent<Text>();
        BuildDirector(e, *director);
        director->GameTimer = timerObject;
        BuildHud(e, *hud);
        BuildProps(e, *props);
        // Runs last, when the director, HUD and props are fully wired, so a test can clear or
        // change any of their fields. It still comes before the step in which the components
        // start.
        if (editScene) editScene();
    });
    ASSERT_TRUE(engine->LoadSceneImmediately("Loading"));
    // Needs a loaded scene to create objects in, and has to come before the step that lets the new
    // components start.
    MakeManagers();
    Step();
}

// Called once from SetUp() and not by the scene builder, so loading a level again does not add a
// second set of managers.
void GameplayFixture::MakeManagers() {
    GameObject& managers = engine->CreateObject("Managers");
    state = &managers.AddComponent<GameManagerScript>();
    GameObject& sound = engine->CreateObject("Sound");
    sound.AddComponent<SoundManager>();
    AudioClipsSource& clips = sound.AddComponent<AudioClipsSource>();
    clips.GenericButtonClip = NamedClip("GenericButtonClip");
    clips.PlayButtonClick = NamedClip("PlayButtonClick");
    clips.LevelSuccessClip = NamedClip("LevelSuccessClip");
    clips.LevelFailedClip = NamedClip("LevelFailedClip");
    engine->CreateObject("Analytics").AddComponent<AnalyticsAdsManager>();
    GameObject& ads = engine->CreateObject("AdFacade");
    ads.AddComponent<Orvane_Studios::GoogleAdController>();
    ads.AddComponent<Orvane_Studios::MyPkgManager>();
}

// The saved level goes to the preferences and the held level to the game state; a negative held
// level means the two are equal. EnterLevel(7, 0, 3) would save 7 and hold 3. Both are written
// before the load, because the director starts in the step that follows it.
void GameplayFixture::EnterLevel(int savedLevel, int mode, int heldLevel) {
    Preferences::SetInt("CurrentLevel", savedLevel);
    state->CurrentMode = mode;
    state->CurrentLevel = heldLevel < 0 ? savedLevel : heldLevel;
    // A failed assertion here leaves only this helper, and the test itself carries on.
    ASSERT_TRUE(engine->LoadSceneImmediately("GamePlay"));
    Step();
}

// Skips objects already destroyed, since one from an earlier load may share the name. When nothing
// matches, it records a failure and returns the first object, just to have a valid reference to
// give back.
GameObject& GameplayFixture::Named(const std::string& name) const {
    for (GameObject* object : engine->objects())
        if (object->name() == name && !object->isDestroyed()) return *object;
    ADD_FAILURE() << "no object " << name;
    return *engine->objects().front();
}

std::string GameplayFixture::Objective() const { return director->ObjectiveText->text(); }

// Returns the live record, so an edit made from editScene changes what the level will use. There
// is no bounds check: mode and level must lie inside the catalogue the fixture built.
Levels& GameplayFixture::Record(int level, int mode) const {
    return director->GameModes[static_cast<std::size_t>(mode)].GameLevels[static_cast<std::size_t>(level)];
}

void GameplayFixture::Press(Component& target, const char* method) {
    const MethodInfo* info = target.Type().FindMethod(method);
    ASSERT_NE(info, nullptr) << method;
    // Goes through the engine's guard, as a callback would, so a missing reference ends up as a
    // logged error that the test can look for.
    engine->Guarded(&target, method, [&] { info->invoke(target, MethodArgument{}); });
}

// What the player's end-point contact does in mode 0 (the world's trigger script owns it).
void GameplayFixture::ReachEndPoint() {
    // Moves only the saved level on. With 4 saved and held, 5 is saved afterwards while the state
    // still holds 4, and the check below reads the held one.
    Preferences::SetInt("CurrentLevel", Preferences::GetInt("CurrentLevel", 0) + 1);
    // Held level 13 ends at once: the end step is called directly and the completion event fires
    // here, with no fade and no delay.
    if (state->CurrentLevel == 13) {
        director->EndCinDelay();
        hud->OnLevelComplete.Invoke();
        return;
    }
    hud->EndFadeInPanel->SetActive(true);
    director->ActiveEndBtn();
    // Schedules the method by name, so a test has to run more than 1.5 seconds before it sees the
    // effect.
    director->Invoke("EndCinDelay", 1.5f);
}

int GameplayFixture::Plays(const std::string& clip) const {
    int count = 0;
    // Adds 1 for each one-shot with this name since SetUp(). Entering another level does not reset
    // the count, and sounds started as Play are not included.
    for (const AudioEvent& event : audio->Of(AudioEvent::Kind::OneShot)) count += event.clip == clip;
    return count;
}
