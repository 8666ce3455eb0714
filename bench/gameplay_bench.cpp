// One minute of simulated level play: the director, HUD, props and timer of the GamePlay scene over
// the surviving sound, ad and analytics objects. The player runs the road of a two-task level (next
// task, pick, end point, end cinematic, continue) and the next level starts again through "Loading".
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ads/AdsCalling.h"
#include "ads/GoogleAdController.h"
#include "ads/MyPkgManager.h"
#include "analytics/AnalyticsAdsManager.h"
#include "engine/adnet/AdNetwork.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/loop/Engine.h"
#include "frontend/AudioClipsSource.h"
#include "frontend/LevelCompleteHandler.h"
#include "frontend/LevelFailedHandler.h"
#include "frontend/PausePanelHandler.h"
#include "frontend/SoundManager.h"
#include "gameplay/GameManagerScript.h"
#include "gameplay/GamePlayHandler.h"
#include "gameplay/GameTimer.h"
#include "gameplay/LevelsManager.h"
#include "gameplay/UIManager.h"
#include "platform/Collider.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"

namespace {
// Frames are 1/60 s long, so 60 seconds take 3,600 of them.
constexpr int kFramesPerMinute = 60 * 60;
constexpr int kLevels = 20;

// Components added to the returned object are added while it is inactive, so their fields can be
// filled before it is first activated.
GameObject& Hidden(Engine& e, const std::string& name) {
    GameObject& object = e.CreateObject(name);
    object.SetActive(false);
    return object;
}

// All levels are alike except for the number in their object names. Two objectives and two
// pickables make each a two-task level.
Levels MakeLevel(Engine& e, int level) {
    const std::string tag = std::to_string(level);
    Levels record;
    record.Nun1 = Hidden(e, "Nun" + tag);
    record.CurrentEnv = Hidden(e, "Env" + tag);
    record.LevelObjective = "Find the way out";
    record.levelObj2 = "Free your friend";
    record.PlayerPos = e.CreateObject("PlayerPos" + tag);
    record.EndPointPos = e.CreateObject("EndPos" + tag);
    for (int i = 0; i < 2; ++i) {
        GameObject& pickable = Hidden(e, "Pickup" + tag + "_" + std::to_string(i));
        pickable.AddComponent<BoxCollider>().isTrigger = true;
        record.Pickables.push_back(pickable);
    }
    // The cinematic and its time are separate lists matched by position, so an entry in one needs
    // an entry in the other.
    record.EndCinObj.push_back(Hidden(e, "EndCin" + tag));
    record.EndCinTime.push_back(3);
    record.LevelTime = 120;
    return record;
}

// The child names matter: BuildGamePlay looks up "FG" by name to wire each panel's handler.
GameObject& Panel(Engine& e, const char* name) {
    GameObject& panel = Hidden(e, name);
    for (const char* part : {"FG", "Restart", "Resume", "Home", "Text"}) e.CreateObject(part, &panel);
    return panel;
}

// Registered as the builder of "GamePlay", so each load creates a fresh set of objects and wires
// the references between them anew. Nothing here may rely on objects from an earlier load.
void BuildGamePlay(Engine& e) {
    e.CreateObject("Ads").AddComponent<AdsCalling>();
    auto& director = e.CreateObject("Director").AddComponent<GamePlayHandler>();
    auto& hud = e.CreateObject("HUD").AddComponent<UIManager>();
    auto& props = e.CreateObject("Props").AddComponent<LevelsManager>();
    GameObject& timerObject = e.CreateObject("Timer");
    timerObject.AddComponent<GameTimer>().TimerUI = &e.CreateObject("TimerUI").AddComponent<Text>();
    // A single mode, at index 0, which matches the CurrentMode set in MakeManagers.
    director.GameModes.resize(1);
    for (int level = 0; level < kLevels; ++level) director.GameModes[0].GameLevels.push_back(MakeLevel(e, level));
    // The list holds pointers to the director's fields, so each field receives its own new object
    // although all share one name. This group starts active; the group after it starts hidden.
    for (SceneObject* object : {&director.Player, &director.PlayerCam, &director.PlayerControls, &director.NUN,
                                &director.DoorToUnUnlock, &director.TimerText, &director.TimerImg})
        *object = e.CreateObject("Part");
    for (SceneObject* object : {&director.EndPoint, &director.ObjectivePanel, &director.ContinueBtn,
                                &director.ContinuePanel, &director.StartCinObj, &director.hintObj, &director.arrow})
        *object = Hidden(e, "Hidden");
    director.ObjectiveText = &e.CreateObject("ObjectiveText").AddComponent<Text>();
    // The director gets the object that carries the GameTimer component, not the component itself.
    director.GameTimer = timerObject;
    for (SceneObject* object : {&hud.PickBtn, &hud.pickNext, &hud.EndFadeInPanel, &hud.BloodImg, &hud.hint,
                                &hud.hintPanel})
        *object = Hidden(e, "HudPart");
    GameObject& pause = Panel(e, "PausePanel");
    // The panel is still hidden at this point, so FG is in place before the handler is first
    // active.
    pause.AddComponent<PausePanelHandler>().FG = pause.FindChild("FG");
    hud.PausePanel = pause;
    GameObject& failed = Panel(e, "FailedPanel");
    failed.AddComponent<LevelFailedHandler>().FG = failed.FindChild("FG");
    hud.LevelFailedPanel = failed;
    GameObject& complete = Panel(e, "CompletePanel");
    complete.AddComponent<LevelCompleteHandler>().FG = complete.FindChild("FG");
    hud.LevelCompletePanel = complete;
    for (SceneObject* object : {&props.BedsideTable, &props.trappedFriend, &props.hintPanel, &props.fuse,
                                &props.trappedMan, &props.cage})
        *object = Hidden(e, "Prop");
    props.HintText = &e.CreateObject("HintText").AddComponent<Text>();
}

// Called once, between the loads of "Loading" and "GamePlay", and not from the scene builder;
// otherwise every replay of the level would add another set of managers.
void MakeManagers(Engine& e) {
    auto& state = e.CreateObject("State").AddComponent<GameManagerScript>();
    state.CurrentMode = 0;
    GameObject& sound = e.CreateObject("Sound");
    sound.AddComponent<SoundManager>();
    sound.AddComponent<AudioClipsSource>();
    e.CreateObject("Analytics").AddComponent<AnalyticsAdsManager>();
    GameObject& ads = e.CreateObject("AdFacade");
    ads.AddComponent<Orvane_Studios::GoogleAdController>().enableTestAds = true;
    ads.AddComponent<Orvane_Studios::MyPkgManager>();
}

// The listener keeps a reference to the counter, so the caller's variable must outlive the engine.
// The benchmark declares it first, which means it is destroyed last.
std::unique_ptr<Engine> MakeGame(int& levelsCompleted) {
    auto engine = std::make_unique<Engine>();
    engine->logListeners.push_back([](const LogEntry&) {});
    InstallAnalytics(*engine).eventListeners.push_back([&levelsCompleted](const AnalyticsEventRecord& event) {
        // The comparison adds 1 or 0: an id such as "Gameplay:Level_4:Completed" counts, one
        // ending in ":Started" does not.
        levelsCompleted += event.id.find(":Completed") != std::string::npos;
    });
    InstallAdNetwork(*engine);
    // Both scenes must be registered before they are loaded by name. "Loading" is empty and does
    // not lead on to "GamePlay" by itself.
    engine->RegisterScene("Loading", [](Engine&) {});
    engine->RegisterScene("GamePlay", BuildGamePlay);
    engine->LoadSceneImmediately("Loading");
    MakeManagers(*engine);
    // The level is written both to the saved preference and to the live manager, so the two agree
    // when "GamePlay" is built. The manager's instance is read before any frame has run, so it has
    // to be set as soon as the component is added.
    Preferences::SetInt("CurrentLevel", 4);
    GameManagerScript::instance->CurrentLevel = 4;
    engine->LoadSceneImmediately("GamePlay");
    engine->RunFrame();
    return engine;
}

// The road of one level, keyed by the frame since the level started; back to "GamePlay" after it.
void PlayFrame(Engine& engine, int frame) {
    // Each action comes before the frame is run, so that same frame already sees its effect.
    // Frames without an action just run the engine.
    switch (frame) {
        case 60: UIManager::instance->OnClickNextTask(); break;
        case 120: UIManager::instance->OnClickPickBtn(); break;
        case 180:
            // Written again in every round, so each level end starts from the same saved level,
            // whatever the round before left there.
            Preferences::SetInt("CurrentLevel", 4);
            GamePlayHandler::instance->ActiveEndBtn();
            // Scheduled by method name. A delay of 1.5 s is 90 frames, so it falls due around
            // frame 270, well before continue is pressed at 400.
            GamePlayHandler::instance->Invoke("EndCinDelay", 1.5f);
            break;
        case 400:
            GameManagerScript::instance->CurrentLevel = 3;  // continue raises it back to the same two-task level
            UIManager::instance->onClickContinueBtn();
            break;
        // Two frames after continue, the level is loaded explicitly. The remaining 18 frames of
        // the round already run in the new scene, so the first task is pressed 78 frames after
        // this load.
        case 402: SceneManager::LoadScene("GamePlay"); break;
        default: break;
    }
    engine.RunFrame();
}
}  // namespace

static void BM_OneMinuteOfLevelPlay(benchmark::State& state) {
    int levelsCompleted = 0;
    auto engine = MakeGame(levelsCompleted);
    int frame = 0;
    for (auto _ : state) {
        // The frame counter carries over between iterations. A minute holds 3,600 / 420, or about
        // 8.6 rounds, so the first iteration stops after frame 239 of its ninth round and the next
        // goes on from 240.
        for (int i = 0; i < kFramesPerMinute; ++i) PlayFrame(*engine, frame++ % 420);
    }
    // Levels played to their end in each simulated minute, to show the road really ran.
    state.counters["levels"] = double(levelsCompleted) / double(state.iterations());
    // An inverted rate gives time per frame instead of frames per second: a simulated minute
    // computed in 36 ms shows as 10 microseconds.
    state.counters["frame"] = benchmark::Counter(double(state.iterations()) * kFramesPerMinute,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneMinuteOfLevelPlay)->Unit(benchmark::kMillisecond);
