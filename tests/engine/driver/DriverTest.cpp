/*
 * Plays JSON scripts of timed actions against a small scene and checks the trace they leave. Run()
 * builds a new engine with a door, adds the trace and then the driver that writes to it, loads the
 * script and steps until it quits. Trace lines are JSON objects, which the tests parse to compare
 * kinds and frames. Load problems stay in the fixture; failures during play show in the log and in
 * the driver's failed flag.
 */
#include "engine/driver/DriverScript.h"
#include "engine/driver/Trace.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "support/EngineFixture.h"

using nlohmann::json;

namespace {
// Scene object for the scripts to act on. Open has a delayed effect, which gives wait_active
// something to wait for, and OpenBy stores a value with a random part, which makes repeatability
// worth checking.
class Door : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type =
            ComponentType::Of<Door>("Door").Method<&Door::Open>("Open").Method<&Door::OpenBy>("OpenBy");
        return type;
    }
    SceneObject Panel;
    void Open() { StartRoutine(Swing()); }
    void OpenBy(int amount) { Preferences::SetInt("opened_by", amount + Random::Range(0, 100)); }
    Routine Swing() {
        co_await WaitSeconds(0.5);
        Panel->SetActive(true);
        Log::Message("door open");
    }
};
}  // namespace

class DriverTest : public EngineFixture {
protected:
    // Runs `script` on a fresh engine with a door and its hidden panel; returns the trace.
    std::vector<std::string> Run(const json& script, bool* failed = nullptr) {
        // A new engine for each run, so that frame count and scene don't carry over when a test
        // calls Run twice.
        MakeEngine();
        GameObject& door = Object("Door");
        Object("Panel", &door, false);
        Add<Door>(door).Panel = SceneObject(engine->Find("Door/Panel"));
        Trace& trace = engine->AddSystem(std::make_unique<Trace>(*engine));
        HeadlessDriver& driver = engine->AddSystem(std::make_unique<HeadlessDriver>(&trace));
        // Has to come before Load, which checks each action's name against those registered and
        // reports the rest as unknown.
        RegisterCoreActions(driver);
        problems = driver.Load(script);
        // Stops after 600 frames, 10 s of play, so a script that has no quit action still ends.
        for (int frame = 0; frame < 600 && !engine->quitRequested; ++frame) Step();
        if (failed) *failed = driver.failed();
        return trace.lines();
    }
    std::vector<std::string> problems;
};

TEST_F(DriverTest, ActionsRunAtTheirTimesAndTheTraceRecordsWhatHappened) {
    const json script = json::parse(R"({"actions": [
        {"at": 0.5, "do": "call", "object": "Door", "component": "Door", "method": "Open"},
        {"do": "wait_active", "target": "Door/Panel", "timeout": 5},
        {"wait": 0.25, "do": "pref", "key": "attack", "value": 1},
        {"do": "network", "state": "offline"},
        {"do": "call", "object": "Door", "component": "Door", "method": "OpenBy", "argument": 3},
        {"do": "quit"}]})");
    const auto lines = Run(script);
    ASSERT_TRUE(problems.empty());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    std::vector<std::string> kinds;
    for (const std::string& line : lines) kinds.push_back(json::parse(line)["kind"].get<std::string>());
    EXPECT_EQ(kinds, (std::vector<std::string>{"action", "activate", "log", "action", "pref", "action", "action",
                                               "pref", "action"}));
    const json open = json::parse(lines[0]);
    EXPECT_EQ(open["frame"], 30);  // 0.5 s of real time
    const json activated = json::parse(lines[1]);
    EXPECT_EQ(activated["object"], "Door/Panel");
    // The call at frame 30 starts a routine that waits 0.5 s, or 30 frames, before it shows the
    // panel.
    EXPECT_EQ(activated["frame"], 60);
    // The panel opens in frame 60's routine phase; the wait sees it in frame 61's input phase.
    EXPECT_EQ(json::parse(lines[4])["frame"], 76);
}

TEST_F(DriverTest, TheSameScriptAndSeedGiveTheSameTraceByteForByte) {
    const json script = json::parse(R"({"actions": [
        {"at": 0.2, "do": "call", "object": "Door", "component": "Door", "method": "OpenBy", "argument": 1},
        {"wait": 1, "do": "call", "object": "Door", "component": "Door", "method": "Open"},
        {"wait": 1, "do": "quit"}]})");
    // The script passes through OpenBy's random draw, so this also needs each new engine to start
    // from the same random state.
    EXPECT_EQ(Run(script), Run(script));
}

TEST_F(DriverTest, BadScriptsAndMissingTargetsAreReported) {
    Run(json::parse(R"({"actions": [{"do": "fly"}, {"at": -1, "do": "quit"}, {"wait": "soon", "do": "quit"}]})"));
    // One problem per action: an unknown name, a negative time and a wait that isn't a number.
    // Actions are numbered from 0.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "action 0 (fly): unknown action");
    bool failed = false;
    // The failed call doesn't end the script: the second action still runs. Nothing opens the
    // door, so the panel stays hidden and the wait times out.
    Run(json::parse(R"({"actions": [{"do": "call", "object": "Nowhere", "component": "Door", "method": "Open"},
                                    {"do": "wait_active", "target": "Door/Panel", "timeout": 1}]})"),
        &failed);
    EXPECT_TRUE(Logged("Driver action 0 (call): no object at \"object\" 'Nowhere'", LogLevel::Error));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(Logged("timed out after 1 s", LogLevel::Error));
}
