/*
 * Builds the game's scenes in code and gathers what they do into one ordered list of steps. SetUp
 * and Restart both end in Prepare, because the recorders and the scene builders are attached to
 * one engine and have to be installed again on a new one. The builders run when a scene is loaded,
 * not when it is registered, so a test may change loadingSetup or leaveOut until then. Shared
 * objects are made once per engine, by Boot or by the first scene that needs them. Presses go
 * through the method table and the engine's guard, and their effects come back through the
 * listeners as steps.
 */
#include "FrontendFixture.h"

#include <memory>

#include "ads/AdsCalling.h"
#include "ads/GoogleAdController.h"
#include "ads/MyPkgManager.h"
#include "analytics/AnalyticsAdsManager.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/audio/AudioSystem.h"
#include "frontend/AudioClipsSource.h"
#include "frontend/SettingsHandler.h"
#include "frontend/SoundManager.h"
#include "gameplay/Constants.h"
#include "gameplay/GameManagerScript.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace {
// Every clip that starts on a source becomes a step.
class StepAudio final : public AudioOutput {
public:
    explicit StepAudio(std::vector<std::string>& steps) : steps_(steps) {}
    // A step means that a clip was started, not that it could be heard: the volume is ignored here
    // and in SetVolume.
    void Play(const AudioSource&, const AudioClip& clip, float, bool) override { steps_.push_back("sound " + clip.name()); }
    void PlayOneShot(const AudioSource&, const AudioClip& clip, float) override { steps_.push_back("sound " + clip.name()); }
    void Stop(const AudioSource&) override {}
    void SetVolume(const AudioSource&, float) override {}

private:
    // Refers to the fixture's own list, so sounds fall in order among the other steps. Restart
    // empties that list and doesn't replace it, which keeps the reference valid.
    std::vector<std::string>& steps_;
};

// The authored active states of a scene being built are not steps.
struct Quiet {
    explicit Quiet(bool& flag) : flag_(flag) { flag_ = false; }
    // Sets the flag to true whatever it was before, so a Quiet inside another would switch
    // recording back on too early.
    ~Quiet() { flag_ = true; }
    bool& flag_;
};

// The samples are silence; the steps use only the name.
AudioClip NamedClip(const char* name) {
    auto data = std::make_shared<AudioClipData>();
    data->name = name;
    data->samples.assign(4410, 0);
    return AudioClip(data);
}

// A null parent makes a root object. Scale 0 is for panels that grow when they are opened.
GameObject& Child(Engine& e, const char* name, GameObject* parent, bool active = true, float scale = 1) {
    GameObject& object = e.CreateObject(name, parent);
    object.transform().SetLocalScale(Vector3(scale, scale, scale));
    if (!active) object.SetActive(false);
    return object;
}

Image& AddImage(GameObject& object, float fill, float alpha = 1) {
    Image& image = object.AddComponent<Image>();
    image.SetFillAmount(fill);
    image.SetAlpha(alpha);
    return image;
}
}  // namespace

void FrontendFixture::SetUp() {
    EngineFixture::SetUp();
    Prepare();
}

// The lists are emptied after MakeEngine, so anything recorded during the change of engine is
// dropped too. loadingSetup and leaveOut keep their values.
void FrontendFixture::Restart() {
    MakeEngine();
    steps.clear();
    log.clear();
    // Without this the new engine would get no shared objects, as CreateSharedObjects would return
    // at once.
    sharedMade_ = false;
    Prepare();
}

void FrontendFixture::Prepare() {
    // A static value that outlives the engine: a test that ended in another scene would otherwise
    // change what the next loading pass does.
    Constants::currentScene = scene::Splash;
    InstallRecorders();
    RegisterScenes();
}

void FrontendFixture::Boot() {
    CreateSharedObjects();
    RunSeconds(1);
}

void FrontendFixture::TearDown() {
    EngineFixture::TearDown();
    Constants::currentScene = scene::Splash;
}

void FrontendFixture::InstallRecorders() {
    AudioSystem::Of(*engine).SetOutput(std::make_unique<StepAudio>(steps));
    // The engine owns the network; this plain pointer is set again for each new engine.
    ads = &engine->AddSystem(std::make_unique<AdNetwork>(*engine));
    ads->traceListeners.push_back([this](const AdTraceEntry& entry) {
        // A failed show counts as well: the step records that an ad was asked for, whether or not
        // one was ready.
        const bool show = entry.action == "show" || entry.action == "show failed";
        if (show && entry.format == AdFormat::Interstitial) steps.push_back("interstitial");
        if (show && entry.format == AdFormat::AppOpen) steps.push_back("app-open");
        if (entry.action == "request" && entry.format == AdFormat::Banner) steps.push_back("banner");
    });
    InstallAnalytics(*engine).eventListeners.push_back([this](const AnalyticsEventRecord& event) {
        if (event.kind == AnalyticsEventKind::Design) steps.push_back("event " + event.id);
    });
    engine->activationListeners.push_back([this](GameObject& object, bool active) {
        // The flag is read at the moment of the change, so Quiet and the tests can mute single
        // stretches.
        if (recordActivation) steps.push_back((active ? "on " : "off ") + object.name());
    });
    engine->addressListeners.push_back([this](std::string_view address) { steps.push_back("open " + std::string(address)); });
}

void FrontendFixture::CreateSharedObjects() {
    // Each pass through "Loading" or "MainMenu" calls this again; the flag prevents a second set,
    // and relies on the first one outliving scene changes.
    if (sharedMade_) return;
    sharedMade_ = true;
    Engine& e = *engine;
    if (leaveOut != "GameManagerScript") e.CreateObject("GameState").AddComponent<GameManagerScript>();
    GameObject& sound = e.CreateObject("Sound");
    // Only the component is left out. The "Sound" object and its clips are still made.
    if (leaveOut != "SoundManager") sound.AddComponent<SoundManager>();
    AudioClipsSource& clips = sound.AddComponent<AudioClipsSource>();
    clips.MainMenuClip = NamedClip("menu music");
    clips.PlayButtonClick = NamedClip("play click");
    clips.GenericButtonClip = NamedClip("generic click");
    if (leaveOut != "AnalyticsAdsManager") e.CreateObject("Analytics").AddComponent<AnalyticsAdsManager>();
    GameObject& adsObject = e.CreateObject("Ads");
    adsObject.AddComponent<Orvane_Studios::MyPkgManager>();
    adsObject.AddComponent<Orvane_Studios::GoogleAdController>().enableTestAds = true;
}

void FrontendFixture::RegisterScenes() {
    engine->RegisterScene("Loading", [this](Engine& e) {
        // Ends with the builder, so the loader's later switching on of LoadingPanel is recorded as
        // a step.
        const Quiet quiet(recordActivation);
        CreateSharedObjects();
        e.CreateObject("AdsCalling").AddComponent<AdsCalling>();
        GameObject& panel = Child(e, "LoadingPanel", nullptr, false);
        // The fill of 0.3 is there so that a test can see the loader set the bar back to 0.
        Image& bar = AddImage(Child(e, "Bar", &panel), 0.3f);
        Text& percent = Child(e, "Percent", &panel).AddComponent<Text>();
        LoadingHandler& loader = e.CreateObject("Loader").AddComponent<LoadingHandler>();
        loader.Mode1LoadingPanel = panel;
        loader.loading_slider = bar;
        loader.loading_text = percent;
        loader.LoadingBarTime = loadingSetup.barTime;
        loader.ImageTime = loadingSetup.imageTime;
        loader.FadeTime = loadingSetup.fadeTime;
        for (int i = 0; i < loadingSetup.images; ++i) {
            const std::string name = "Image" + std::to_string(i);
            // The images start at alpha 0, so any visible one was faded in by the loader.
            loader.LoadingImages.push_back(AddImage(Child(e, name.c_str(), &panel), 1, 0));
        }
    });
    engine->RegisterScene("MainMenu", [this](Engine& e) {
        const Quiet quiet(recordActivation);
        CreateSharedObjects();
        // "AdsCalling" can be left out of this scene only; "Loading" makes it every time.
        if (leaveOut != "AdsCalling") e.CreateObject("AdsCalling").AddComponent<AdsCalling>();
        MainMenuHandler& menu = e.CreateObject("Menu").AddComponent<MainMenuHandler>();
        GameObject& settings = Child(e, "Settings", nullptr, false);
        // Mini is active inside an inactive parent, so opening the settings gives the one step "on
        // Settings". At scale 0 it still has to grow.
        settings.AddComponent<SettingsHandler>().MiniPanel = Child(e, "Mini", &settings, true, 0);
        menu.SettingsPanel = settings;
        menu.ExitPanel = Child(e, "Exit", nullptr, false, 0);
        menu.Moregamepanel = Child(e, "MoreGames", nullptr, false, 0);
        menu.rateuspanel = Child(e, "RateUs", nullptr, false, 0);
        menu.privacypanel = Child(e, "Privacy", nullptr, false, 0);
        menu.SettingsBtn = Child(e, "SideSettings", nullptr);
        menu.RateUsBtn = Child(e, "SideRate", nullptr);
        menu.MoreAppsBtn = Child(e, "SideMore", nullptr);
        menu.PrivacyPolicyBtn = Child(e, "SidePrivacy", nullptr);
        menu.ExitBtn = Child(e, "SideExit", nullptr);
        // The indicators must match the starting state: effects on, vibration off. Otherwise the
        // first press of a switch would give different steps.
        menu.EffectButtonEnable = Child(e, "EffectOn", nullptr);
        menu.EffectButtonDisable = Child(e, "EffectOff", nullptr, false);
        menu.VibrationButtonEnable = Child(e, "VibrationOn", nullptr, false);
        menu.VibrationButtonDisable = Child(e, "VibrationOff", nullptr);
        // The music indicators are left out: the switch must then leave the sound manager alone.
        menu.RateUsAndroid = "https://example.org/rate";
        menu.OtherAppsLink = "https://example.org/more";
        menu.PrivacyPolicyLink = "https://example.org/privacy";
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Mode" + std::to_string(i);
            // Only the first mode image shows at the start. Its fill image is a hidden child with
            // fill 0, so switching on the fill is a step of its own.
            GameObject& image = Child(e, name.c_str(), nullptr, i == 0);
            menu.modeImages.push_back(image);
            menu.loading.push_back(AddImage(Child(e, (name + "Fill").c_str(), &image, false), 0));
        }
    });
    engine->RegisterScene("GamePlay", [](Engine& e) { e.CreateObject("Level"); });
}

MainMenuHandler& FrontendFixture::OpenMainMenu() {
    // The same value a finished splash pass leaves behind; the loading scene reads it to choose
    // where to go next.
    Constants::currentScene = scene::MainMenu;
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(engine->LoadSceneImmediately("MainMenu"));
    RunSeconds(1);
    return *Find("Menu").GetComponent<MainMenuHandler>();
}

// An unknown name fails the test but only leaves this function, so the caller goes on. Guarded
// turns an exception from the handler into a logged error, which tests look for in the log.
void FrontendFixture::Press(Component& component, const char* method) {
    const MethodInfo* info = component.Type().FindMethod(method);
    ASSERT_NE(info, nullptr) << method;
    engine->Guarded(&component, method, [&] { info->invoke(component, {}); });
}

void FrontendFixture::Press(Component& component, const char* method, int argument) {
    const MethodInfo* info = component.Type().FindMethod(method);
    ASSERT_NE(info, nullptr) << method;
    MethodArgument value;
    value.kind = ArgumentKind::Int;
    value.i = argument;
    engine->Guarded(&component, method, [&] { info->invoke(component, value); });
}

GameObject& FrontendFixture::Find(const std::string& path) const {
    GameObject* object = engine->Find(path);
    // A reference can't stand for "not found", so a wrong path throws, and GoogleTest reports that
    // as a failure.
    if (object == nullptr) throw std::runtime_error("no object " + path);
    return *object;
}

// `mark` is an earlier steps.size(). A Restart in between empties the list and makes the mark
// useless.
std::vector<std::string> FrontendFixture::StepsSince(std::size_t mark) const {
    return std::vector<std::string>(steps.begin() + static_cast<std::ptrdiff_t>(mark), steps.end());
}

int FrontendFixture::CountSteps(const std::string& step) const {
    int n = 0;
    // The comparison adds 1 or 0, and the whole text has to match.
    for (const std::string& s : steps) n += s == step;
    return n;
}

// x alone is enough, as Child gives all three axes the same scale.
float FrontendFixture::ScaleOf(const std::string& path) const { return Find(path).transform().localScale().x; }
