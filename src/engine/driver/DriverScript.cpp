/*
 * Turns a JSON script into a queue of actions and plays it against the engine, strictly in list
 * order. Load fills actions_, and OnInput runs as many due actions as it can each frame, with
 * next_ marking the current one. A kind is looked up in two tables: a condition holds the queue
 * until it returns true or times out, while a handler does the work. RegisterCoreActions fills the
 * tables for the basic kinds and must run before Load, which reports kinds it can't find there.
 */
#include "engine/driver/DriverScript.h"

#include "engine/driver/Trace.h"
#include "engine/loop/Engine.h"
#include "platform/Application.h"
#include "platform/ComponentType.h"
#include "platform/Preferences.h"

using nlohmann::json;

// Problems don't stop the load: an entry with a bad time or an unknown kind is still queued, and
// only one without a usable "do" is left out. A second call appends to the actions already queued.
std::vector<std::string> HeadlessDriver::Load(const json& script) {
    std::vector<std::string> problems;
    if (!script.is_object() || !script.contains("actions") || !script["actions"].is_array()) {
        problems.push_back("a script is an object with a list \"actions\"");
        return problems;
    }
    int index = 0;
    for (const json& item : script["actions"]) {
        // The index advances even for entries that are skipped, so "action 2" is the third item of
        // the list.
        const std::string where = "action " + std::to_string(index++);
        if (!item.is_object() || !item.contains("do") || !item["do"].is_string()) {
            problems.push_back(where + ": needs \"do\"");
            continue;
        }
        DriverAction action;
        action.kind = item["do"].get<std::string>();
        action.where = where + " (" + action.kind + ")";
        action.arguments = item;
        if (item.contains("at")) {
            if (item["at"].is_number() && item["at"].get<double>() >= 0) action.at = item["at"].get<double>();
            else problems.push_back(action.where + ": \"at\" must be seconds from the start");
        }
        if (item.contains("wait")) {
            if (item["wait"].is_number() && item["wait"].get<double>() >= 0) action.wait = item["wait"].get<double>();
            else problems.push_back(action.where + ": \"wait\" must be seconds");
        }
        if (!handlers_.count(action.kind) && !conditions_.count(action.kind))
            problems.push_back(action.where + ": unknown action");
        actions_.push_back(std::move(action));
    }
    return problems;
}

// Both limits must hold: with at 2, wait 1.5 and the previous action run at 1.0, the action is due
// at 2.5. lastRan_ starts at 0, so the first action's wait counts from the start. The 1e-9 absorbs
// rounding in the summed frame times, which could otherwise delay an action by a frame.
bool HeadlessDriver::Due(const DriverAction& action, Engine& engine) const {
    const double now = engine.realTime() + 1e-9;
    if (action.at >= 0 && now < action.at) return false;
    return now >= lastRan_ + action.wait;
}

void HeadlessDriver::OnInput(Engine& engine) {
    while (next_ < actions_.size() && !engine.quitRequested) {
        const DriverAction& action = actions_[next_];
        // An action that isn't due blocks those behind it, even if their own "at" has passed.
        if (!Due(action, engine)) return;
        if (auto condition = conditions_.find(action.kind); condition != conditions_.end()) {
            // The timeout runs from the first check of the condition, not from the start of the
            // script; -1 means no wait is under way.
            if (waitStarted_ < 0) waitStarted_ = engine.realTime();
            if (!condition->second(action, engine)) {
                const double timeout = action.arguments.value("timeout", 60.0);
                if (engine.realTime() - waitStarted_ < timeout) return;
                failed_ = true;
                Problem(action, "timed out after " + std::to_string(static_cast<int>(timeout)) + " s");
                engine.Quit();
                return;
            }
            waitStarted_ = -1;
        } else if (trace_ != nullptr) {
            trace_->Record("action", {{"do", action.kind}, {"index", next_}});
        }
        // A kind registered in both tables runs its handler once its condition holds. One found in
        // neither is stepped over.
        if (auto handler = handlers_.find(action.kind); handler != handlers_.end()) handler->second(action, engine);
        lastRan_ = engine.realTime();
        ++next_;
    }
}

GameObject* HeadlessDriver::Target(const DriverAction& action, Engine& engine, const char* key) {
    const std::string path = action.arguments.value(key, "");
    GameObject* object = path.empty() ? nullptr : engine.Find(path);
    if (object == nullptr) Problem(action, std::string("no object at \"") + key + "\" '" + path + "'");
    return object;
}

void HeadlessDriver::Problem(const DriverAction& action, const std::string& message) {
    if (Engine* engine = Engine::Current()) engine->Write(LogLevel::Error, "Driver " + action.where + ": " + message);
}

namespace {
void CallHandler(HeadlessDriver& driver, const DriverAction& action, Engine& engine) {
    GameObject* object = driver.Target(action, engine, "object");
    if (object == nullptr) return;
    const std::string componentName = action.arguments.value("component", "");
    const std::string methodName = action.arguments.value("method", "");
    // Only the first component of the named type is tried; if it lacks the method, the search ends
    // in the problem report below.
    for (const auto& component : object->components()) {
        if (componentName != component->Type().name()) continue;
        const MethodInfo* method = component->Type().FindMethod(methodName);
        if (method == nullptr) break;
        MethodArgument argument;
        argument.kind = method->argument;
        const json value = action.arguments.value("argument", json());
        // An integer fills both i and f, so 3 gives i = 3 and f = 3.0, while 2.5 fills only f.
        // Without an "argument" the value is null and none of these fields is set.
        if (value.is_boolean()) argument.b = value.get<bool>();
        if (value.is_number_integer()) argument.i = value.get<int>();
        if (value.is_number()) argument.f = value.get<float>();
        if (value.is_string()) argument.s = value.get<std::string>();
        Component* target = component.get();
        engine.Guarded(target, method->name, [&] { method->invoke(*target, argument); });
        return;
    }
    driver.Problem(action, "no " + componentName + "." + methodName + " on '" + object->Path() + "'");
}

void SetPreference(HeadlessDriver& driver, const DriverAction& action) {
    const std::string key = action.arguments.value("key", "");
    const json value = action.arguments.value("value", json());
    if (key.empty()) return driver.Problem(action, "needs \"key\"");
    // Integers are tested first because is_number() is true for them too; in the other order 5
    // would be stored as a float.
    if (value.is_number_integer()) Preferences::SetInt(key, value.get<int>());
    else if (value.is_number()) Preferences::SetFloat(key, value.get<float>());
    else if (value.is_string()) Preferences::SetString(key, value.get<std::string>());
    else driver.Problem(action, "\"value\" must be a number or a string");
}

void SetNetwork(HeadlessDriver& driver, const DriverAction& action) {
    const std::string state = action.arguments.value("state", "");
    if (state == "offline") Application::SetInternetReachability(NetworkReachability::NotReachable);
    else if (state == "carrier") Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    else if (state == "wifi" || state == "online")
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    else driver.Problem(action, "\"state\" is offline, carrier or wifi");
}
}  // namespace

void RegisterCoreActions(HeadlessDriver& driver) {
    driver.Register("call", [&driver](const DriverAction& a, Engine& e) { CallHandler(driver, a, e); });
    driver.Register("pref", [&driver](const DriverAction& a, Engine&) { SetPreference(driver, a); });
    driver.Register("network", [&driver](const DriverAction& a, Engine&) { SetNetwork(driver, a); });
    driver.Register("quit", [](const DriverAction&, Engine& e) { e.Quit(); });
    driver.Register("log", [](const DriverAction& a, Engine& e) {
        e.Write(LogLevel::Message, "Driver: " + a.arguments.value("text", std::string()));
    });
    driver.Register("wait", [](const DriverAction&, Engine&) {});
    driver.RegisterWait("wait_active", [](const DriverAction& a, Engine& e) {
        // Uses Find rather than Target, since an object that doesn't exist yet is a reason to keep
        // waiting, not a problem to log on each frame.
        GameObject* object = e.Find(a.arguments.value("target", ""));
        return object != nullptr && object->activeInHierarchy();
    });
    driver.RegisterWait("wait_scene", [](const DriverAction& a, Engine& e) {
        return e.activeSceneName() == a.arguments.value("scene", "");
    });
}
