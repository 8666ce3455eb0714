/*
 * Tests scripted play: a JSON list of actions is loaded into a HeadlessDriver, frames are stepped,
 * and a Trace system turns what happened into JSON lines that the tests parse. The scripts act on
 * Door, a small component whose registered names let an action call its methods or read its field.
 * Run ties these together: it builds engine, scene, trace and driver, registers the actions before
 * loading the script, then steps until a quit is requested or the frame limit is reached. The last
 * tests use Trace without a driver, for text that is not UTF-8 and for a process killed by a
 * signal.
 */
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/driver/DriverScript.h"
#include "engine/driver/Trace.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "support/EngineFixture.h"

using nlohmann::json;

namespace {
// Offers scripts a method with no argument, one taking a whole number and one taking a scene
// object. Swing has no registered name, so the scripts start it through Open.
class Door : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        // Scripts refer to the component, its field and its methods by these texts, so changing
        // one breaks the JSON in the tests below even though the C++ still compiles.
        static const ComponentType type =
            ComponentType::Of<Door>("Door")
                .Field<&Door::Panel>("Panel")
                .Method<&Door::Open>("Open")
                .Method<&Door::OpenBy>("OpenBy")
                .Method<&Door::ShowOn>("ShowOn");
        return type;
    }
    SceneObject Panel;
    void Open() { StartRoutine(Swing()); }
    // The random part makes the stored number depend on the generator's state, which gives the
    // repeatability test something that would differ if a run did not start from the same seed.
    void OpenBy(int amount) { Preferences::SetInt("opened_by", amount + Random::Range(0, 100)); }
    void ShowOn(const SceneObject& target) { target->SetActive(true); }
    // Panel must be set before this resumes, half a second after Open. The panel is shown before
    // the message is logged, and the trace test relies on that order: "activate" comes before
    // "log".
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
        // A new engine for each call lets one test call Run twice and compare the results without
        // the first run's scene or systems leaking into the second.
        MakeEngine();
        GameObject& door = Object("Door");
        Object("Panel", &door, false);
        // The panel starts inactive, so it is looked up by its full path and handed to the door
        // here; waits on "Door/Panel" then have a real change to see.
        Add<Door>(door).Panel = SceneObject(engine->Find("Door/Panel"));
        door.transform().SetPosition({1, 2, 3});
        Trace& trace = engine->AddSystem(std::make_unique<Trace>(*engine));
        // The engine owns both systems. The driver holds a pointer to the trace, so the trace is
        // created first.
        HeadlessDriver& driver = engine->AddSystem(std::make_unique<HeadlessDriver>(&trace));
        RegisterCoreActions(driver);
        problems = driver.Load(script);
        // A script without a quit action still ends: 600 frames are 10 s at the 60 frames a second
        // the tests count with, so waits and timeouts in a script have to fit within that.
        for (int frame = 0; frame < 600 && !engine->quitRequested; ++frame) Step();
        if (failed) *failed = driver.failed();
        return trace.lines();
    }
    // Filled by Run with what Load reported. It is a member because Run already returns the trace;
    // a test checks it to tell a refused script from one that ran badly.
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
    // The second "pref" comes from OpenBy writing its own preference, not from a pref action, so
    // the trace also records changes made by game code.
    EXPECT_EQ(kinds, (std::vector<std::string>{"action", "activate", "log", "action", "pref", "action", "action",
                                               "pref", "action"}));
    const json open = json::parse(lines[0]);
    EXPECT_EQ(open["frame"], 30);  // 0.5 s of real time
    const json activated = json::parse(lines[1]);
    EXPECT_EQ(activated["object"], "Door/Panel");
    // The door opens in frame 30 and Swing waits 0.5 s, another 30 frames, giving 60. The
    // preference follows at 76: the wait ends in frame 61, and the next action's "wait" of 0.25 s
    // adds 15 frames.
    EXPECT_EQ(activated["frame"], 60);
    // The panel opens in frame 60's routine phase; the wait sees it in frame 61's input phase.
    EXPECT_EQ(json::parse(lines[4])["frame"], 76);
}

TEST_F(DriverTest, TheSameScriptAndSeedGiveTheSameTraceByteForByte) {
    // The one-second waits leave room for Swing's half second, so the panel's activation and the
    // log message fall inside the compared traces, along with the random number stored by OpenBy.
    const json script = json::parse(R"({"actions": [
        {"at": 0.2, "do": "call", "object": "Door", "component": "Door", "method": "OpenBy", "argument": 1},
        {"wait": 1, "do": "call", "object": "Door", "component": "Door", "method": "Open"},
        {"wait": 1, "do": "quit"}]})");
    EXPECT_EQ(Run(script), Run(script));
}

// Every action declares its arguments: anything else is refused before the run, naming the file,
// the action and the field.
TEST_F(DriverTest, BadScriptsAreRefusedNamingFileActionAndField) {
    struct Case {
        const char* script;
        const char* problem;
    };
    // The numbers sit at the edges of the rules: 86401 is one past the largest time, and
    // 4294967308 is 2^32 + 12, which would become 12 if cut to 32 bits. Control characters appear
    // escaped in the message, and a long text is shortened with "...". In the case of the unknown
    // action with a bad field as well, just the unknown action is reported.
    const Case cases[] = {
        {R"([1, 2])", "door.json: a script is an object with a list \"actions\""},
        {R"({"actions": [], "author": "x"})", "door.json: unknown field \"author\" (a script holds \"actions\" and a \"comment\")"},
        {R"({"actions": [{"do": "fly"}]})", "door.json: action 0 (fly): unknown action"},
        {R"({"actions": [{"wait": 1}]})", "door.json: action 0: needs \"do\" (the kind of action)"},
        {R"({"actions": [{"at": -1, "do": "quit"}]})", "door.json: action 0 (quit): \"at\" must be seconds from 0 to 86400, not -1"},
        {R"({"actions": [{"wait": "soon", "do": "quit"}]})",
         "door.json: action 0 (quit): \"wait\" must be seconds from 0 to 86400, not \"soon\""},
        {R"({"actions": [{"do": "wait_scene", "scene": "X", "timeout": -1e300}]})",
         "door.json: action 0 (wait_scene): \"timeout\" must be seconds from 0 to 86400, not -1e+300"},
        {R"({"actions": [{"do": "wait_active", "target": "Door", "timeout": 86401}]})",
         "door.json: action 0 (wait_active): \"timeout\" must be seconds from 0 to 86400, not 86401"},
        {R"({"actions": [{"do": "call", "object": 7, "component": "Door", "method": "Open"}]})",
         "door.json: action 0 (call): \"object\" must be an object path (a non-empty text), not 7"},
        {R"({"actions": [{"do": "call", "object": "Door", "method": "Open"}]})", "door.json: action 0 (call): needs \"component\""},
        {R"({"actions": [{"do": "quit", "target": "Door"}]})", "door.json: action 0 (quit): unknown field \"target\""},
        {R"({"actions": [{"do": "pref", "key": "CurrentLevel", "value": 4294967308}]})",
         "door.json: action 0 (pref): \"value\" must be a whole number in the 32-bit range, a finite number or a text, not 4294967308"},
        {R"({"actions": [{"do": "pref", "key": ["k"], "value": 1}]})", "door.json: action 0 (pref): \"key\" must be a text, not [\"k\"]"},
        {R"({"actions": [{"do": "log", "text": {"a": 1}}]})", "door.json: action 0 (log): \"text\" must be a text, not {\"a\":1}"},
        {R"({"actions": [{"do": "expect", "field": "timeScale"}]})", "door.json: action 0 (expect): needs \"value\""},
        {R"({"actions": [{"do": "quit\u0007", "te\nxt": 1}]})", "door.json: action 0 (quit\\x07): unknown action"},
        {R"({"actions": [{"do": "quit", "te\nxt": 1}]})", "door.json: action 0 (quit): unknown field \"te\\nxt\""},
        {R"({"actions": [{"do": "wait", "wait": "0123456789012345678901234567890123456789012345678901234567890123456789"}]})",
         "door.json: action 0 (wait): \"wait\" must be seconds from 0 to 86400, not "
         "\"01234567890123456789012345678901234567890123456789012345678..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        MakeEngine();
        // The driver stands outside the engine and gets no trace, because these scripts are loaded
        // but no frame is stepped.
        HeadlessDriver driver(nullptr);
        RegisterCoreActions(driver);
        const std::vector<std::string> found = driver.Load(json::parse(c.script), "door.json");
        // Exactly one problem per script is part of the contract, so a mistake must not bring
        // follow-up complaints. The assertion also stops the test before found[0] is read from an
        // empty list.
        ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found.back());
        EXPECT_EQ(found[0], c.problem);
    }
}

TEST_F(DriverTest, MissingTargetsAreLoggedAndATimedOutWaitFailsTheRun) {
    bool failed = false;
    // The failed call does not end the run, since the later log action is still reached. As the
    // door was never opened, the panel stays hidden and the wait uses up its 1 s, well inside
    // Run's frame limit.
    Run(json::parse(R"({"actions": [{"do": "call", "object": "Nowhere", "component": "Door", "method": "Open"},
                                    {"do": "log", "text": "line\nforged: yes"},
                                    {"do": "wait_active", "target": "Door/Panel", "timeout": 1}]})"),
        &failed);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(Logged("Driver action 0 (call): no object at \"object\" 'Nowhere'", LogLevel::Error));
    EXPECT_TRUE(Logged("Driver: line\\nforged: yes"));  // echoed on one line
    EXPECT_TRUE(failed);
    EXPECT_TRUE(Logged("timed out after 1 s", LogLevel::Error));
}

// A handler taking a scene object gets it by path; an argument of the wrong kind is refused.
TEST_F(DriverTest, CallPassesAnObjectArgumentByPath) {
    // Actions are numbered from 0, so the valid call is action 0 and the three refused ones are 1
    // to 3. The value 1e12 is a number but far beyond a 32-bit int, and it gets the same refusal
    // as the text "three".
    Run(json::parse(R"({"actions": [
        {"do": "call", "object": "Door", "component": "Door", "method": "ShowOn", "argument": "Door/Panel"},
        {"do": "call", "object": "Door", "component": "Door", "method": "ShowOn", "argument": "Door/Nothing"},
        {"do": "call", "object": "Door", "component": "Door", "method": "OpenBy", "argument": "three"},
        {"do": "call", "object": "Door", "component": "Door", "method": "OpenBy", "argument": 1e12},
        {"do": "quit"}]})"));
    ASSERT_TRUE(problems.empty());
    EXPECT_TRUE(engine->Find("Door/Panel")->activeSelf());
    EXPECT_TRUE(Logged("Driver action 1 (call): no object at \"argument\" 'Door/Nothing'", LogLevel::Error));
    EXPECT_TRUE(Logged("Driver action 2 (call): OpenBy takes a whole-number argument", LogLevel::Error));
    EXPECT_TRUE(Logged("Driver action 3 (call): OpenBy takes a whole-number argument", LogLevel::Error));
    // OpenBy would have stored this key, so its absence shows that a refused argument stops the
    // call itself and is not replaced by some default number.
    EXPECT_FALSE(Preferences::HasKey("opened_by"));
}

// inspect writes what it sees into the trace; expect fails the run when it differs.
TEST_F(DriverTest, InspectRecordsWhatItSeesAndExpectFailsTheRunOnADifference) {
    // The position check passes with 3.00001 against a stored 3, so expect allows a small
    // difference in numbers. The panel is never opened here, which makes action 6 the first
    // mismatch.
    const auto lines = Run(json::parse(R"({"actions": [
        {"do": "inspect", "object": "Door/Panel", "field": "active"},
        {"do": "inspect", "object": "Door", "field": "position"},
        {"do": "inspect", "field": "timeScale"},
        {"do": "inspect", "object": "Door", "component": "Door", "field": "Panel"},
        {"do": "expect", "object": "Door", "component": "Door", "field": "enabled", "value": true},
        {"do": "expect", "object": "Door", "field": "position", "value": [1, 2, 3.00001]},
        {"do": "expect", "object": "Door/Panel", "field": "active", "value": true},
        {"do": "log", "text": "not reached"}]})"));
    ASSERT_TRUE(problems.empty());
    std::vector<json> seen;
    for (const std::string& line : lines)
        if (json::parse(line)["kind"] == "inspect") seen.push_back(json::parse(line)["value"]);
    // The panel reference is recorded as its object path. JSON numbers compare by value, so the
    // integers written here also match values stored as floating point.
    EXPECT_EQ(seen, (std::vector<json>{false, json::array({1, 2, 3}), 1, "Door/Panel"}));
    EXPECT_TRUE(Logged("Driver action 6 (expect): expected true, found false", LogLevel::Error));
    EXPECT_FALSE(Logged("not reached"));
    // No action in the script asks to quit, so the request comes from the failed expect; the log
    // action after it is therefore skipped.
    EXPECT_TRUE(engine->quitRequested);
}

// A log line that is not UTF-8 (a data folder's name, say) is traced with replacement characters.
TEST_F(DriverTest, TextThatIsNotUtf8IsTracedNotThrown) {
    Trace& trace = engine->AddSystem(std::make_unique<Trace>(*engine));
    engine->Write(LogLevel::Warning, "cannot save in /data/\xff\xfe");
    ASSERT_FALSE(trace.lines().empty());
    EXPECT_NE(trace.lines().back().find("cannot save in /data/"), std::string::npos);
    // Printable escapes the stray byte and the tab but keeps the last two bytes, which form a
    // valid UTF-8 character.
    EXPECT_EQ(Printable("a\xff\tb\xc3\xa9"), "a\\xFF\\tb\xc3\xa9");
}

// A run that dies of a fatal signal still leaves on disk every line it had traced.
TEST_F(DriverTest, AFatalSignalStillWritesOutTheTraceSeenSoFar) {
    // In this style the child process starts the test program anew and runs this test from its
    // beginning, instead of continuing from a fork at the death statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dying run is this test again in a child process: the file's name must not depend on the run.
    const std::string path = ::testing::TempDir() + "escape-driver-fatal-signal-trace.jsonl";
    // A file left by an earlier run could satisfy the check below even if the dying process wrote
    // nothing.
    std::remove(path.c_str());
    // The statement runs in the child, so the parent's engine gets no trace and the file is the
    // one thing passed back. The empty pattern accepts whatever the child prints.
    EXPECT_DEATH(
        {
            engine->AddSystem(std::make_unique<Trace>(*engine, path));
            engine->Write(LogLevel::Message, "seen before the crash");
            std::raise(SIGSEGV);
        },
        "");
    std::ifstream in(path);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("seen before the crash"), std::string::npos) << written;
    std::remove(path.c_str());
}
