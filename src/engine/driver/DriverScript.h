#pragma once
// A headless run's script: timed actions, read from JSON (format in docs/driver.md).
//   {"actions": [{"at": 2, "do": "press", "target": "Canvas/Menu/Play"},
//                {"wait": 1.5, "do": "call", "object": "HUD", "component": "UIManager", "method": "Pause"},
//                {"do": "wait_active", "target": "HUD/Continue", "timeout": 30}]}
// "at" is seconds of real time since the run began; "wait" is seconds after the previous action.
// Every kind of action declares its arguments: a script with an unknown field, a missing or
// wrong-typed argument or a time out of range is refused before the run starts.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loop/EngineSystem.h"

class Engine;
class GameObject;
class Trace;

struct DriverAction {
    std::string kind;
    double at = -1;    // absolute real time, or -1
    double wait = 0;   // after the previous action ran
    double timeout = 60;  // waiting actions only
    nlohmann::json arguments;
    std::string where;  // "action 3 (press)" for messages
};

// What an action's argument may hold.
enum class DriverArgType {
    String,   // any text
    Path,     // an object path: a non-empty text
    Integer,  // a whole number in the 32-bit range
    Number,   // a finite number
    Seconds,  // a number of seconds from 0 to a day
    Value,    // a preference value: a whole number in the 32-bit range, a finite number or a text
    Any,      // any JSON value (checked when the action runs)
};

struct DriverArg {
    const char* name;
    DriverArgType type;
    bool required = true;
};
using DriverArgs = std::vector<DriverArg>;

// Runs the actions due each frame in the input phase. Kinds of action are registered by name,
// so each subsystem adds its own (press, move_to, close_ad, ...).
class HeadlessDriver final : public EngineSystem {
public:
    using Handler = std::function<void(const DriverAction&, Engine&)>;
    // A waiting action holds the script until it returns true (or its "timeout" passes).
    using Condition = std::function<bool(const DriverAction&, Engine&)>;

    // The longest time an action may name: a day.
    static constexpr double kMaxSeconds = 86400;

    explicit HeadlessDriver(Trace* trace) : trace_(trace) {}

    void Register(const std::string& kind, Handler handler, DriverArgs args = {});
    // Waiting actions take an optional "timeout" besides `args`.
    void RegisterWait(const std::string& kind, Condition condition, DriverArgs args = {});
    // Reads a script; returns the problems found, each naming `source` (the file), the action's
    // index and kind, and the field; empty when the script is good.
    std::vector<std::string> Load(const nlohmann::json& script, const std::string& source = "script");
    bool finished() const { return next_ >= actions_.size(); }
    // A waiting action timed out or an expectation failed: the run cannot go on as scripted.
    bool failed() const { return failed_; }

    void OnInput(Engine& engine) override;

    // Looks up an object by path for an action, recording a problem when there is none.
    GameObject* Target(const DriverAction& action, Engine& engine, const char* key = "target");
    void Problem(const DriverAction& action, const std::string& message);
    // Ends the run as failed, with the reason logged.
    void Fail(const DriverAction& action, const std::string& message, Engine& engine);
    Trace* trace() const { return trace_; }

private:
    bool Due(const DriverAction& action, Engine& engine) const;
    void Check(const nlohmann::json& item, const DriverArgs& args, const std::string& where,
               std::vector<std::string>& problems) const;

    Trace* trace_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, Condition> conditions_;
    std::map<std::string, DriverArgs> args_;
    std::vector<DriverAction> actions_;
    std::size_t next_ = 0;
    double lastRan_ = 0;
    double waitStarted_ = -1;
    bool failed_ = false;
};

// Text from a script or the game, safe to echo on one log line: control characters and bytes that
// are not UTF-8 are written as escapes.
std::string Printable(std::string_view text);

// Installs the actions every run has: call, pref, network, quit, wait, wait_active, wait_scene, log,
// inspect and expect.
void RegisterCoreActions(HeadlessDriver& driver);
// inspect and expect (DriverInspect.cpp).
void RegisterInspectActions(HeadlessDriver& driver);
