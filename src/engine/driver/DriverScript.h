#pragma once
// A headless run's script: timed actions, read from JSON (format in docs/driver.md).
//   {"actions": [{"at": 2, "do": "press", "target": "Canvas/Menu/Play"},
//                {"wait": 1.5, "do": "call", "object": "HUD", "component": "UIManager", "method": "Pause"},
//                {"do": "wait_active", "target": "HUD/Continue", "timeout": 30}]}
// "at" is seconds of real time since the run began; "wait" is seconds after the previous action.
#include <functional>
#include <map>
#include <string>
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
    nlohmann::json arguments;
    std::string where;  // "action 3" for messages
};

// Runs the actions due each frame in the input phase. Kinds of action are registered by name,
// so each subsystem adds its own (press, move_to, close_ad, ...).
class HeadlessDriver final : public EngineSystem {
public:
    using Handler = std::function<void(const DriverAction&, Engine&)>;
    // A waiting action holds the script until it returns true (or its "timeout" passes).
    using Condition = std::function<bool(const DriverAction&, Engine&)>;

    explicit HeadlessDriver(Trace* trace) : trace_(trace) {}

    void Register(const std::string& kind, Handler handler) { handlers_[kind] = std::move(handler); }
    void RegisterWait(const std::string& kind, Condition condition) { conditions_[kind] = std::move(condition); }
    // Reads a script; returns the problems found (unknown kinds, bad times), empty when it is good.
    std::vector<std::string> Load(const nlohmann::json& script);
    bool finished() const { return next_ >= actions_.size(); }
    // A waiting action that timed out: the run cannot go on as scripted.
    bool failed() const { return failed_; }

    void OnInput(Engine& engine) override;

    // Looks up an object by path for an action, recording a problem when there is none.
    GameObject* Target(const DriverAction& action, Engine& engine, const char* key = "target");
    void Problem(const DriverAction& action, const std::string& message);

private:
    bool Due(const DriverAction& action, Engine& engine) const;

    Trace* trace_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, Condition> conditions_;
    std::vector<DriverAction> actions_;
    std::size_t next_ = 0;
    double lastRan_ = 0;
    double waitStarted_ = -1;
    bool failed_ = false;
};

// Installs the actions every run has: call, pref, network, quit, wait_active, wait_scene, log.
void RegisterCoreActions(HeadlessDriver& driver);
