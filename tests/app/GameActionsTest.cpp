// The game's own driver actions, on a small stage of their own.
#include "app/GameActions.h"
#include "engine/driver/DriverScript.h"
#include "engine/driver/Trace.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/FirstPersonController.h"
#include "support/EngineFixture.h"

using nlohmann::json;

namespace {
// Counts the times a collider tagged Player enters the trigger it sits beside, so a test can tell
// a single entry from a miss or a repeat.
class Sensor : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Sensor>("Sensor");
        return type;
    }
    void OnTriggerEnter(Collider& other) override {
        if (other.CompareTag("Player")) ++entries;
    }
    int entries = 0;
};
}  // namespace

class GameActionsTest : public EngineFixture {
protected:
    // The base class goes first, since the stage is built with the engine it provides.
    void SetUp() override {
        EngineFixture::SetUp();
        engine->AddSystem(std::make_unique<PhysicsWorld>());
        GameObject& player = Object("Player");
        player.SetTag("Player");
        Add<CharacterController>(player);
        Add<FirstPersonController>(player);
    }
    // Plays the actions with a new driver until the script quits, or for 600 frames at most, so a
    // script without a quit still ends. The trace is made before the driver because the driver is
    // given its address. The result tells only whether the driver failed; what Load complained
    // about stays in `problems` for the caller to check.
    bool Run(const json& actions) {
        Trace& trace = engine->AddSystem(std::make_unique<Trace>(*engine));
        HeadlessDriver& driver = engine->AddSystem(std::make_unique<HeadlessDriver>(&trace));
        RegisterCoreActions(driver);
        RegisterGameActions(driver, trace);
        problems = driver.Load({{"actions", actions}});
        for (int frame = 0; frame < 600 && !engine->quitRequested; ++frame) Step();
        return !driver.failed();
    }
    std::vector<std::string> problems;
};

// The player is put inside the volume where it is, not at the object's origin.
TEST_F(GameActionsTest, EnterPutsThePlayerInsideTheTriggerVolumeWhereverItSits) {
    struct Case {
        const char* name;
        Vector3 centre;
        bool onChild;
    };
    const Case cases[] = {{"Centred", {0, 0, 0}, false}, {"Offset", {0, 1, 6}, false}, {"OnAChild", {0, 0, -4}, true}};
    std::vector<Sensor*> sensors;
    json actions = json::array();
    float x = 20;
    for (const Case& c : cases) {
        GameObject& trigger = Object(c.name);
        // x grows before it is used, so the triggers stand at 40, 60 and 80, far enough apart that
        // entering one does not touch the next.
        trigger.transform().SetPosition({x += 20, 0, 0});
        // For the last case the volume and its sensor hang on a child while the action still names
        // the parent, so `enter` has to find the volume below its target.
        GameObject& holder = c.onChild ? Object("Volume", &trigger) : trigger;
        BoxCollider& volume = Add<BoxCollider>(holder);
        volume.isTrigger = true;
        volume.center = c.centre;
        sensors.push_back(&Add<Sensor>(holder));
        actions.push_back({{"do", "enter"}, {"target", c.name}});
        // The waits let frames pass between moving in and moving out, so that physics can notice
        // each move.
        actions.push_back({{"do", "wait"}, {"wait", 0.2}});
        actions.push_back({{"do", "leave"}});
        actions.push_back({{"do", "wait"}, {"wait", 0.2}});
    }
    actions.push_back({{"do", "quit"}});
    ASSERT_TRUE(Run(actions));
    ASSERT_TRUE(problems.empty());
    // Zero would mean the player was put beside the volume, two that it came in again.
    for (std::size_t i = 0; i < sensors.size(); ++i) EXPECT_EQ(sensors[i]->entries, 1) << cases[i].name;
}
