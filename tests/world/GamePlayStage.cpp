/*
 * Assembles the scene that the world tests play in. SetUp creates the engine, then physics and
 * recorded audio, then the game state, sounds, HUD and director, wired to each other through their
 * public fields. The remaining helpers add solids, trigger volumes and a player capsule, and walk
 * that capsule frame by frame. A test adds its own objects after SetUp and then calls Begin for
 * the first frame.
 */
#include "world/GamePlayStage.h"

#include "engine/audio/AudioSystem.h"
#include "platform/Rigidbody.h"

// Also called again inside table tests: each row gets a fresh engine and log.
void GamePlayStage::SetUp() {
    // The old engine goes before the log is cleared, because whatever it logs while shutting down
    // still lands in that log.
    engine.reset();
    log.clear();
    EngineFixture::SetUp();
    physics = &engine->AddSystem(std::make_unique<PhysicsWorld>());
    auto recorder = std::make_unique<RecordingAudioOutput>();
    // Keeps a plain pointer for reading events, since ownership moves to the audio system on the
    // next line. It is valid only as long as that output lives.
    audio = recorder.get();
    AudioSystem::Of(*engine).SetOutput(std::move(recorder));

    state = &Add<GameManagerScript>(Object("GameState"));
    Add<AnalyticsAdsManager>(Object("Analytics"));
    GameObject& sound = Object("Sound");
    Add<SoundManager>(sound);
    clips = &Add<AudioClipsSource>(sound);
    // Pairs each clip field with a clip of the same name, which is the text the tests compare. The
    // first entry spells out std::pair so that the braced ones after it can take its type.
    for (auto [field, name] : {std::pair{&AudioClipsSource::PlayerScream, "PlayerScream"}, {&AudioClipsSource::DoorLocked, "DoorLocked"},
                               {&AudioClipsSource::Trap1, "Trap1"}, {&AudioClipsSource::Trap2, "Trap2"},
                               {&AudioClipsSource::LevelFailedClip, "LevelFailedClip"},
                               {&AudioClipsSource::LevelSuccessClip, "LevelSuccessClip"}})
        clips->*field = Clip(name);

    // Nun, nurse and pickable start on and the end cinematic starts off, so a test can see each of
    // them switch.
    nun = &Object("Nun");
    nurse = &Object("Nurse");
    endCinematic = &Object("EndCin", nullptr, false);
    pickable = &Object("Pickable");
    BuildHud();
    BuildDirector();
    failures = completions = 0;
    // Needs the HUD from BuildHud. The counters are bound afresh on every SetUp, as the HUD is a
    // new object each time.
    hud->OnLevelFailed.AddListener([this] { ++failures; });
    hud->OnLevelComplete.AddListener([this] { ++completions; });
}

AudioClip GamePlayStage::Clip(const std::string& name) {
    auto data = std::make_shared<AudioClipData>();
    data->name = name;
    // Silence is enough, because the tests tell clips apart by name.
    data->samples.assign(441, 0);
    return AudioClip(std::move(data));
}

std::vector<std::string> GamePlayStage::PlayedEffects(const std::string& source) const {
    std::vector<std::string> clipsPlayed;
    // Only one-shot events count, matched by the name of the object that played them.
    for (const AudioEvent& event : audio->Of(AudioEvent::Kind::OneShot))
        if (event.source == source) clipsPlayed.push_back(event.clip);
    return clipsPlayed;
}

GameObject& GamePlayStage::Panel(const std::string& name, GameObject* parent) { return Object(name, parent, false); }

void GamePlayStage::BuildHud() {
    GameObject& hudObject = Object("HUD");
    hud = &Add<UIManager>(hudObject);
    hud->PickBtn = &Panel("PickBtn", &hudObject);
    hud->pickNext = &Panel("pickNext", &hudObject);
    hud->EndFadeInPanel = &Panel("EndFadeInPanel", &hudObject);
    hud->BloodImg = &Object("BloodImg", &hudObject);
    hud->hintPanel = &Panel("HudHintPanel", &hudObject);
    GameObject& failed = Panel("LevelFailedPanel", &hudObject);
    LevelFailedHandler& failedHandler = Add<LevelFailedHandler>(failed);
    // The parts are switched on themselves but sit under a panel that is off, so they show only
    // once the panel does.
    failedHandler.FG = &Object("FG", &failed);
    failedHandler.Restart = &Object("Restart", &failed);
    failedHandler.Home = &Object("Home", &failed);
    hud->LevelFailedPanel = &failed;
    GameObject& complete = Panel("LevelCompletePanel", &hudObject);
    LevelCompleteHandler& completeHandler = Add<LevelCompleteHandler>(complete);
    completeHandler.FG = &Object("FG", &complete);
    completeHandler.Text = &Object("Text", &complete);
    completeHandler.Home = &Object("Home", &complete);
    hud->LevelCompletePanel = &complete;

    GameObject& levels = Object("Levels");
    props = &Add<LevelsManager>(levels);
    // Must happen before the first frame, or the component would start with it.
    props->SetEnabled(false);
    props->hintPanel = &Object("HintPanel", &levels);
}

void GamePlayStage::BuildDirector() {
    GameObject& directorObject = Object("Director");
    director = &Add<GamePlayHandler>(directorObject);
    director->SetEnabled(false);
    director->Player = &Object("PlayerStandIn");
    director->PlayerControls = &Object("PlayerControls");
    director->EndPoint = &Object("EndPointStandIn");
    director->ObjectivePanel = &Object("ObjectivePanel");
    director->PlayerCam = &Object("PlayerCam");
    director->GameTimer = &Object("GameTimer");
    director->TimerImg = &Object("TimerImg");
    director->TimerText = &Object("TimerText");
    director->ContinuePanel = &Panel("ContinuePanel");
    director->ContinueBtn = &Panel("ContinueBtn");
    Levels record;
    record.Nun1 = nun;
    record.ScaryNurse = nurse;
    record.EndCinObj = {endCinematic};
    record.EndCinTime = {kEndCinSeconds};
    record.Pickables = {pickable};
    director->GameModes.resize(2);
    // Each level gets its own copy of the record. The lists inside are separate, so a test can
    // empty one level's pickables, but the pointers lead to the same shared objects.
    for (Modes& mode : director->GameModes) mode.GameLevels.assign(kLevels, record);
}

// Sets only the held mode and level. It loads nothing and leaves the saved level alone.
void GamePlayStage::PlayLevel(int mode, int level) {
    state->CurrentMode = mode;
    state->CurrentLevel = level;
}

GameObject& GamePlayStage::Solid(const std::string& name, Vector3 position, Vector3 size, int layer) {
    GameObject& solid = Object(name, nullptr, false);
    solid.SetLayer(layer);
    solid.transform().SetPosition(position);
    Add<BoxCollider>(solid).size = size;
    solid.SetActive(true);
    return solid;
}

GameObject& GamePlayStage::TriggerVolume(const std::string& name, const std::string& tag, Vector3 position, Vector3 size) {
    GameObject& volume = Object(name, nullptr, false);
    volume.SetTag(tag);
    volume.transform().SetPosition(position);
    // Size and trigger flag must both be set before the volume is switched on below.
    BoxCollider& box = Add<BoxCollider>(volume);
    box.size = size;
    box.isTrigger = true;
    volume.SetActive(true);  // a collider takes its shape when it is switched on
    return volume;
}

GameObject& GamePlayStage::PlayerBody(Vector3 position) {
    GameObject& body = Object("Player", nullptr, false);
    body.SetTag("Player");
    body.transform().SetPosition(position);
    CharacterController& capsule = Add<CharacterController>(body);
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};  // feet at the object's position
    body.SetActive(true);
    return body;
}

// The body must have a CharacterController, as it is used without a check. A frame follows every
// move, so contacts are handled along the way and not only at the end. With free space the
// distance is step times frames: 0.25 over 12 frames is 3 units.
void GamePlayStage::Walk(GameObject& body, Vector3 step, int frames) {
    CharacterController* capsule = body.GetComponent<CharacterController>();
    for (int i = 0; i < frames; ++i) {
        capsule->Move(step);
        Step();
    }
}
