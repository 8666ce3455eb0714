/*
 * Loads a JSON list of timed actions and plays it against a running engine, strictly in list
 * order. Registration fills the maps of handlers, conditions and declared arguments; Load checks
 * each item against those declarations, so kinds must be registered before it is called. From then
 * on OnInput takes the queue's front action, asks Due about its time, polls its condition if it
 * has one, runs its handler and stamps the time from which the next "wait" counts. Problem only
 * logs and lets the script go on, while Fail also marks the run failed and quits the engine.
 */
#include "engine/driver/DriverScript.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/driver/Trace.h"
#include "engine/loop/Engine.h"
#include "platform/Application.h"
#include "platform/ComponentType.h"
#include "platform/Preferences.h"
#include "platform/TextFormat.h"

using nlohmann::json;

// ---- Echoing script text -----------------------------------------------------------------------

namespace {
// Length of the UTF-8 sequence starting at `text[i]`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The lead byte's high bits give the length: 0xC3 is 110 00011, so its top three bits equal
    // 0x6 and the sequence has 2 bytes. A continuation byte such as 0x82 matches no pattern and
    // gives 0.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Must come before the loop, which would otherwise read past the end when a sequence is cut
    // off: E2 82 at the end of the text asks for 3 bytes and only 2 are left.
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) >> 6) != 0x2) return 0;
    return length;
}
}  // namespace

// Copies whole multi-byte sequences unchanged and handles everything else one byte at a time. A
// byte that starts no sequence is escaped alone and reading resumes at the next one, so C3 41
// comes out as \xC3 followed by A, and no input byte is dropped.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8Length(text, i);
        if (length > 1) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F || length == 0) {
            // Room for the four characters of an escape such as \x1B and the terminator. Because c
            // is unsigned, %02X gives exactly two digits; a negative char would be widened and
            // print eight.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

// ---- Reading a script --------------------------------------------------------------------------

namespace {
bool IsInt32(const json& value) {
    // Unsigned values are tested first because is_number_integer() is true for them as well, and
    // reading a huge one as signed would wrap: 18446744073709551615 would become -1 and pass. A
    // value written as 2.0 is a float and is refused by both tests.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!value.is_number_integer()) return false;
    const std::int64_t n = value.get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}
bool IsFinite(const json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

// Decides whether a declared argument may hold this value. The type test comes first in each case,
// because get() throws on a JSON value of another type.
bool Fits(const json& value, DriverArgType type) {
    switch (type) {
        case DriverArgType::String: return value.is_string();
        case DriverArgType::Path: return value.is_string() && !value.get<std::string>().empty();
        case DriverArgType::Integer: return IsInt32(value);
        case DriverArgType::Number: return IsFinite(value);
        case DriverArgType::Seconds:
            return IsFinite(value) && value.get<double>() >= 0 && value.get<double>() <= HeadlessDriver::kMaxSeconds;
        // A whole number outside the 32-bit range is refused rather than taken as a float:
        // 3000000000 fails, while 3000000000.0 passes as a floating-point value.
        case DriverArgType::Value: return value.is_string() || IsInt32(value) || (value.is_number_float() && IsFinite(value));
        case DriverArgType::Any: return true;
    }
    return false;
}

// Completes the sentence "must be ..." in Check. The wording has to follow Fits, and the 86400
// here is written out by hand, so it must change together with kMaxSeconds.
const char* Wanted(DriverArgType type) {
    switch (type) {
        case DriverArgType::String: return "a text";
        case DriverArgType::Path: return "an object path (a non-empty text)";
        case DriverArgType::Integer: return "a whole number in the 32-bit range";
        case DriverArgType::Number: return "a finite number";
        case DriverArgType::Seconds: return "seconds from 0 to 86400";
        case DriverArgType::Value: return "a whole number in the 32-bit range, a finite number or a text";
        case DriverArgType::Any: return "any value";
    }
    return "?";
}

// A value as a message quotes it: escaped, and cut short when long.
std::string Excerpt(const json& value) {
    constexpr std::size_t kLongest = 60;
    // The replace handler keeps dump() from throwing on text that is not UTF-8, so a bad script
    // still yields a message.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    // Counts bytes of the dumped form, quotes included: a plain text of 70 letters dumps to 72
    // bytes and is cut to 60 plus the dots. The cut may split a multi-byte character; Printable
    // runs afterwards and escapes the leftover bytes.
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return Printable(text);
}

// The result points into `args` and is valid only while that list is unchanged; null means the
// name is not declared.
const DriverArg* FindArg(const DriverArgs& args, std::string_view name) {
    for (const DriverArg& arg : args)
        if (name == arg.name) return &arg;
    return nullptr;
}
}  // namespace

// Registering a kind again replaces its handler and its argument list.
void HeadlessDriver::Register(const std::string& kind, Handler handler, DriverArgs args) {
    handlers_[kind] = std::move(handler);
    args_[kind] = std::move(args);
}

// Fills conditions_ and leaves handlers_ alone. A kind found in both maps waits for its condition
// first and then runs its handler, with the argument list of whichever registration came last.
void HeadlessDriver::RegisterWait(const std::string& kind, Condition condition, DriverArgs args) {
    conditions_[kind] = std::move(condition);
    // Declared here so that Check accepts the field for waiting kinds; for other kinds "timeout"
    // is an unknown field unless they declare it themselves.
    args.push_back({"timeout", DriverArgType::Seconds, false});
    args_[kind] = std::move(args);
}

// Every action may carry "do", a time ("at" or "wait") and a "comment"; the rest are its own arguments.
void HeadlessDriver::Check(const json& item, const DriverArgs& args, const std::string& where,
                           std::vector<std::string>& problems) const {
    static const DriverArgs common = {{"at", DriverArgType::Seconds, false},
                                      {"wait", DriverArgType::Seconds, false},
                                      {"comment", DriverArgType::String, false}};
    for (const auto& [key, value] : item.items()) {
        if (key == "do") continue;
        // The common fields win over an action's own, so an argument that a kind declares as "at",
        // "wait" or "comment" would still be checked by the common type.
        const DriverArg* arg = FindArg(common, key);
        if (arg == nullptr) arg = FindArg(args, key);
        if (arg == nullptr) {
            problems.push_back(where + ": unknown field \"" + Printable(key) + "\"");
            continue;
        }
        if (!Fits(value, arg->type))
            problems.push_back(where + ": \"" + key + "\" must be " + Wanted(arg->type) + ", not " + Excerpt(value));
    }
    // The loop above sees only fields that are present, so missing ones need this second pass. A
    // required field set to null counts as present here and is judged by its type above.
    for (const DriverArg& arg : args)
        if (arg.required && !item.contains(arg.name)) problems.push_back(where + ": needs \"" + arg.name + "\"");
}

// Collects problems from the whole list instead of stopping at the first. Good actions are queued
// even when others are refused, so the caller must look at the returned list before running the
// script.
std::vector<std::string> HeadlessDriver::Load(const json& script, const std::string& source) {
    std::vector<std::string> problems;
    const std::string file = Printable(source);
    if (!script.is_object() || !script.contains("actions") || !script["actions"].is_array()) {
        problems.push_back(file + ": a script is an object with a list \"actions\"");
        return problems;
    }
    for (const auto& [key, value] : script.items())
        if (key != "actions" && !(key == "comment" && value.is_string()))
            problems.push_back(file + ": unknown field \"" + Printable(key) + "\" (a script holds \"actions\" and a \"comment\")");
    int index = 0;
    for (const json& item : script["actions"]) {
        // The index moves on for refused items too, so the numbers in messages match positions in
        // the file, counted from 0.
        const std::string where = file + ": action " + std::to_string(index++);
        if (!item.is_object() || !item.contains("do") || !item["do"].is_string()) {
            problems.push_back(where + ": needs \"do\" (the kind of action)");
            continue;
        }
        DriverAction action;
        action.kind = item["do"].get<std::string>();
        action.where = "action " + std::to_string(index - 1) + " (" + Printable(action.kind) + ")";
        const auto declared = args_.find(action.kind);
        if (declared == args_.end()) {
            problems.push_back(file + ": " + action.where + ": unknown action");
            continue;
        }
        const std::size_t before = problems.size();
        Check(item, declared->second, file + ": " + action.where, problems);
        // The conversions below rely on a checked item: get<double>() would throw on a text in
        // "at".
        if (problems.size() != before) continue;
        action.arguments = item;
        // Without "at" the field keeps its -1, which Due reads as no absolute time.
        if (item.contains("at")) action.at = item["at"].get<double>();
        action.wait = item.value("wait", 0.0);
        action.timeout = item.value("timeout", 60.0);
        actions_.push_back(std::move(action));
    }
    return problems;
}

// ---- Running -----------------------------------------------------------------------------------

bool HeadlessDriver::Due(const DriverAction& action, Engine& engine) const {
    // The small margin lets an action run in its frame when summed frame times fall just short,
    // such as 1.9999999999 for an "at" of 2.
    const double now = engine.realTime() + 1e-9;
    // With both "at" and "wait" the later one decides. If the last action ran at 2.0, an "at" of 3
    // with a "wait" of 1.5 is due at 3.5. Before any action has run, lastRan_ is 0, so "wait"
    // counts from time zero.
    if (action.at >= 0 && now < action.at) return false;
    return now >= lastRan_ + action.wait;
}

// Runs as many actions as are due in one call, so a row of actions without times all happens in
// the same frame. An action that is not due, or whose condition is still false, holds back
// everything after it.
void HeadlessDriver::OnInput(Engine& engine) {
    while (next_ < actions_.size() && !engine.quitRequested) {
        const DriverAction& action = actions_[next_];
        if (!Due(action, engine)) return;
        if (auto condition = conditions_.find(action.kind); condition != conditions_.end()) {
            // The timeout clock starts at the first poll, after the action became due. With a
            // first poll at 5 s and a timeout of 30, the run fails in the first frame at or past
            // 35 s where the condition is still false.
            if (waitStarted_ < 0) waitStarted_ = engine.realTime();
            if (!condition->second(action, engine)) {
                if (engine.realTime() - waitStarted_ < action.timeout) return;
                return Fail(action, "timed out after " + TextFormat::Float(static_cast<float>(action.timeout)) + " s", engine);
            }
            // Back to "not waiting"; otherwise the next waiting action would inherit this start
            // time and could time out at once.
            waitStarted_ = -1;
        } else if (trace_ != nullptr) {
            // Recorded before the handler runs, so the trace shows the action ahead of the events
            // it causes. Waiting actions get no such line.
            trace_->Record("action", {{"do", action.kind}, {"index", next_}});
        }
        if (auto handler = handlers_.find(action.kind); handler != handlers_.end()) handler->second(action, engine);
        lastRan_ = engine.realTime();
        ++next_;
    }
}

// Null means the problem is already logged, so callers just return. The run is not failed by it.
GameObject* HeadlessDriver::Target(const DriverAction& action, Engine& engine, const char* key) {
    const std::string path = action.arguments.value(key, "");
    GameObject* object = path.empty() ? nullptr : engine.Find(path);
    if (object == nullptr) Problem(action, std::string("no object at \"") + key + "\" '" + path + "'");
    return object;
}

void HeadlessDriver::Problem(const DriverAction& action, const std::string& message) {
    // The message may quote script text, so it is escaped here; `where` was already escaped in
    // Load.
    if (Engine* engine = Engine::Current()) engine->Write(LogLevel::Error, "Driver " + action.where + ": " + Printable(message));
}

void HeadlessDriver::Fail(const DriverAction& action, const std::string& message, Engine& engine) {
    failed_ = true;
    Problem(action, message);
    engine.Quit();
}

// ---- The core actions --------------------------------------------------------------------------

namespace {
const char* ArgumentWords(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None: return "no argument";
        case ArgumentKind::Bool: return "a true or false argument";
        case ArgumentKind::Int: return "a whole-number argument";
        case ArgumentKind::Float: return "a number argument";
        case ArgumentKind::String: return "a text argument";
        case ArgumentKind::Object: return "an object path argument";
    }
    return "?";
}

// Whether the script's "argument" is of the kind the method takes.
bool Fits(const json& value, ArgumentKind kind) {
    switch (kind) {
        // ToArgument supplies null when "argument" is absent, so leaving it out and writing null
        // are the same for a method without an argument.
        case ArgumentKind::None: return value.is_null();
        case ArgumentKind::Bool: return value.is_boolean();
        case ArgumentKind::Int: return IsInt32(value);
        case ArgumentKind::Float: return IsFinite(value);
        case ArgumentKind::String:
        case ArgumentKind::Object: return value.is_string();
    }
    return false;
}

// Turns the script's "argument" into what the method takes; false (with the problem logged) when it
// does not fit or names no object.
bool ToArgument(HeadlessDriver& driver, const DriverAction& action, Engine& engine, ArgumentKind kind,
                MethodArgument& argument) {
    const json value = action.arguments.value("argument", json());
    if (!Fits(value, kind)) {
        driver.Problem(action, action.arguments.value("method", "") + " takes " + ArgumentWords(kind));
        return false;
    }
    argument.kind = kind;
    if (kind == ArgumentKind::Bool) argument.b = value.get<bool>();
    if (kind == ArgumentKind::Int) argument.i = value.get<int>();
    if (kind == ArgumentKind::Float) argument.f = value.get<float>();
    if (kind == ArgumentKind::String) argument.s = value.get<std::string>();
    if (kind != ArgumentKind::Object) return true;
    argument.o = engine.Find(value.get<std::string>());
    if (!argument.o) driver.Problem(action, "no object at \"argument\" '" + value.get<std::string>() + "'");
    return bool(argument.o);
}

// Uses the first component whose type name matches exactly. If that type lacks the method, the
// search stops and ends in the same message as a missing component.
void CallHandler(HeadlessDriver& driver, const DriverAction& action, Engine& engine) {
    GameObject* object = driver.Target(action, engine, "object");
    if (object == nullptr) return;
    const std::string componentName = action.arguments.value("component", "");
    const std::string methodName = action.arguments.value("method", "");
    for (const auto& component : object->components()) {
        if (componentName != component->Type().name()) continue;
        const MethodInfo* method = component->Type().FindMethod(methodName);
        if (method == nullptr) break;
        MethodArgument argument;
        // ToArgument has logged its own reason, so this returns instead of breaking out to the
        // message below.
        if (!ToArgument(driver, action, engine, method->argument, argument)) return;
        Component* target = component.get();
        engine.Guarded(target, method->name, [&] { method->invoke(*target, argument); });
        return;
    }
    driver.Problem(action, "no " + componentName + "." + methodName + " on '" + object->Path() + "'");
}

void SetPreference(HeadlessDriver& driver, const DriverAction& action) {
    const std::string key = action.arguments.value("key", "");
    const json value = action.arguments.value("value", json());
    // The declared type accepts any text, including an empty one, so emptiness is tested here.
    if (key.empty()) return driver.Problem(action, "needs a \"key\"");
    // Integers go first because is_number() is true for them too. 3 is stored as an int, 3.0 as a
    // float and "3" as a text; Load has already limited integers to the 32-bit range.
    if (value.is_number_integer()) Preferences::SetInt(key, value.get<int>());
    else if (value.is_number()) Preferences::SetFloat(key, value.get<float>());
    else Preferences::SetString(key, value.get<std::string>());
}

// An unknown state is logged and leaves the reachability as it was.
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
    using T = DriverArgType;
    // The handlers are stored inside the driver and refer back to it, so it must stay at the same
    // address once this has run. "argument" is declared Any because its type depends on the
    // method, which is known only when the call runs.
    driver.Register("call", [&driver](const DriverAction& a, Engine& e) { CallHandler(driver, a, e); },
                    {{"object", T::Path}, {"component", T::String}, {"method", T::String}, {"argument", T::Any, false}});
    driver.Register("pref", [&driver](const DriverAction& a, Engine&) { SetPreference(driver, a); },
                    {{"key", T::String}, {"value", T::Value}});
    driver.Register("network", [&driver](const DriverAction& a, Engine&) { SetNetwork(driver, a); }, {{"state", T::String}});
    driver.Register("quit", [](const DriverAction&, Engine& e) { e.Quit(); });
    driver.Register("log", [](const DriverAction& a, Engine& e) {
        e.Write(LogLevel::Message, "Driver: " + Printable(a.arguments.value("text", std::string())));
    }, {{"text", T::String}});
    // Does nothing by itself: the pause comes from the common "wait" field, and running the action
    // moves the point from which the next "wait" counts.
    driver.Register("wait", [](const DriverAction&, Engine&) {});
    driver.RegisterWait("wait_active", [](const DriverAction& a, Engine& e) {
        // Looks the object up directly instead of through Target, since a missing object is no
        // problem here: it may appear later, and the timeout covers the case where it does not.
        GameObject* object = e.Find(a.arguments.value("target", ""));
        return object != nullptr && object->activeInHierarchy();
    }, {{"target", T::Path}});
    driver.RegisterWait("wait_scene", [](const DriverAction& a, Engine& e) {
        return e.activeSceneName() == a.arguments.value("scene", "");
    }, {{"scene", T::String}});
    RegisterInspectActions(driver);
}
