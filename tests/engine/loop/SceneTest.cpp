/*
 * Checks how scene changes are requested, when they take effect and what survives them. The
 * fixture registers three small scenes and enters "Loading" at once; the tests then ask for others
 * through SceneManager, by name, by index or in the background, and step the engine to see the
 * switch. Requests take effect in a later frame, so a test must call Step before it looks for the
 * new scene. Keeper and Count show which objects outlive a load.
 */
#include "support/EngineFixture.h"

#include "platform/Button.h"
#include "platform/SceneManager.h"

namespace {
// Keeps the first instance across scene loads, as the game's surviving managers do.
class Keeper : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Keeper>("Keeper");
        return type;
    }
    // Static, so it outlasts a single test. A handle into a torn-down engine tests false, which
    // lets the first Keeper of the next test claim it without a reset.
    static inline Handle<Keeper> instance;
    static inline int created = 0;
    void Awake() override {
        // Counts duplicates too, before they destroy themselves, so a test can tell that a second
        // Keeper really was created.
        ++created;
        if (instance) {
            Destroy(gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
};
}  // namespace

class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Keeper::created = 0;
        // The order of registration gives the build indices: Loading is 0, MainMenu 1, GamePlay 2.
        // Tests that use numbers depend on it.
        engine->RegisterScene("Loading", [](Engine& e) {
            e.CreateObject("Manager").AddComponent<Keeper>();
            e.CreateObject("LoadingOnly");
        });
        engine->RegisterScene("MainMenu", [](Engine& e) { e.CreateObject("Menu"); });
        engine->RegisterScene("GamePlay", [](Engine& e) { e.CreateObject("Level"); });
        ASSERT_TRUE(engine->LoadSceneImmediately("Loading"));
    }
    int Count(const std::string& name) const {
        int n = 0;
        // Skips objects already marked destroyed, even if the engine still lists them.
        for (GameObject* o : engine->objects()) n += o->name() == name && !o->isDestroyed();
        return n;
    }
};

TEST_F(SceneTest, LoadAtOnceSwitchesInTheNextFrame) {
    Step();
    SceneManager::LoadScene("MainMenu");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(Count("LoadingOnly"), 0);
    EXPECT_EQ(Count("Menu"), 1);
    SceneManager::LoadScene(2);
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
}

namespace {
// Taps a button in the input phase of one frame, as the player's touch (or the driver) does.
class Tap : public EngineSystem {
public:
    Tap(Button& button, int frame) : button_(button), frame_(frame) {}
    void OnInput(Engine& engine) override {
        // Compares for equality, so the button is pressed in one frame only, however long the test
        // goes on.
        if (engine.frameCount() == frame_) button_.Press();
    }

private:
    Button& button_;
    int frame_;
};
}  // namespace

TEST_F(SceneTest, AButtonPressedInTheInputPhaseLoadsTheSceneAtTheStartOfTheNextFrame) {
    Button& play = Add<Button>(Object("PlayBtn"));
    play.onClick.AddListener([] { SceneManager::LoadScene("MainMenu"); });
    std::vector<std::string> scenes;
    engine->sceneLoadedListeners.push_back([&](const std::string& name) { scenes.push_back(name + " at " + std::to_string(engine->frameCount())); });
    // Two frames ahead, so Step(2) ends with the pressing frame. From frame 0 the press falls in
    // frame 2 and the load in frame 3.
    const int pressedAt = engine->frameCount() + 2;
    engine->AddSystem(std::make_unique<Tap>(play, pressedAt));
    Step(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");  // the pressing frame finishes in the old scene
    Step();
    EXPECT_EQ(scenes, std::vector<std::string>{"MainMenu at " + std::to_string(pressedAt + 1)});
}

TEST_F(SceneTest, SurvivingObjectKeepsTheFirstInstanceOverTwoLoads) {
    Handle<Keeper> first = Keeper::instance;
    for (int pass = 0; pass < 2; ++pass) {
        SceneManager::LoadScene("Loading");
        Step(2);
    }
    // One Keeper from SetUp and one from each of the two passes; the last two find the instance
    // taken and remove their own objects.
    EXPECT_EQ(Keeper::created, 3);
    EXPECT_TRUE(Keeper::instance == first);
    EXPECT_EQ(Count("Manager"), 1);
}

TEST_F(SceneTest, BackgroundLoadHeldAtNinetyPercentUntilReleased) {
    Step();
    SceneLoad load = SceneManager::LoadSceneAsync("GamePlay");
    // Has to be set before the next Step, otherwise the finished load would be free to activate in
    // that frame.
    load.SetAllowSceneActivation(false);
    EXPECT_EQ(load.progress(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    Step(30);
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    EXPECT_FALSE(load.isDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
    // Releasing the load does not switch scenes by itself; the next frame does, and progress then
    // goes from 0.9 to 1.
    load.SetAllowSceneActivation(true);
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
    EXPECT_TRUE(load.isDone());
    EXPECT_EQ(load.progress(), 1.0f);
}

TEST_F(SceneTest, UnknownScenesLogAndKeepTheCurrentScene) {
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(7);
    SceneLoad load = SceneManager::LoadSceneAsync("Elsewhere");
    // Gives any wrongly queued switch time to happen before the active scene is checked.
    Step(2);
    EXPECT_FALSE(load);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
    EXPECT_TRUE(Logged("'Nowhere'", LogLevel::Error));
    EXPECT_TRUE(Logged("build index 7", LogLevel::Error));
    EXPECT_TRUE(Logged("'Elsewhere'", LogLevel::Error));
}
