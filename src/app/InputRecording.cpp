/*
 * Turns SDL events into JSON records and back, and keeps a session as a list of driver actions.
 * While recording, InputRecorder writes the preferences and the window size first, then appends a
 * timed action for each event that EventToJson can express. On replay the registered actions
 * rebuild each event with EventFromJson and feed it to a DesktopInput, which is created on first
 * use. The replay actions share one screen size, which the input asks for through a callback. A
 * new kind of event needs a branch in both conversion functions, with the same field names.
 */
#include "app/InputRecording.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <memory>

#include "engine/driver/DriverScript.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/ForwardedTouch.h"
#include "engine/loop/Engine.h"
#include "engine/services/TouchControlsSystem.h"
#include "engine/settings/SettingsSystem.h"

using nlohmann::json;

namespace {
// The stamp is real time, which goes on while the game is paused, so input given in a pause menu
// keeps its spacing.
json Timed(Engine& engine, const char* kind) { return {{"at", engine.realTime()}, {"do", kind}}; }

// The key is kept by its SDL name, so the script can be read and edited by hand. Scancode and
// modifiers are not kept and come back as zero.
json Key(const SDL_Event& event) {
    return {{"type", "key"}, {"down", event.type == SDL_KEYDOWN}, {"key", SDL_GetKeyName(event.key.keysym.sym)},
            {"repeat", event.key.repeat != 0}};
}

json MouseButton(const SDL_Event& event) {
    return {{"type", "button"}, {"down", event.type == SDL_MOUSEBUTTONDOWN}, {"button", event.button.button},
            {"x", event.button.x}, {"y", event.button.y}};
}

json PadButton(const SDL_Event& event) {
    return {{"type", "pad_button"}, {"down", event.type == SDL_CONTROLLERBUTTONDOWN},
            {"button", SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button))}};
}

// An unknown name is refused before the event is touched, so a false result leaves it zeroed. The
// two pad readers below follow the same rule.
bool KeyFrom(const json& r, SDL_Event& event) {
    const SDL_Keycode key = SDL_GetKeyFromName(r.value("key", "").c_str());
    if (key == SDLK_UNKNOWN) return false;
    event.type = r.value("down", false) ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.repeat = r.value("repeat", false) ? 1 : 0;
    return true;
}

bool PadButtonFrom(const json& r, SDL_Event& event) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(r.value("button", "").c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return false;
    event.type = r.value("down", false) ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<Uint8>(button);
    return true;
}

bool PadAxisFrom(const json& r, SDL_Event& event) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(r.value("axis", "").c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) return false;
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = static_cast<Sint16>(r.value("value", 0));
    return true;
}

// The size a replay lays the UI out at: the recorded window's.
struct ReplayScreen {
    int width = 1280, height = 720;
};

// Creates the input only when the engine has none yet, so "input_start" and each later "input"
// reach the same object and held keys are not lost between events. The size callback holds the
// shared screen and reads it when called, so a later "input_size" takes effect without a new
// input. An "input" with no "input_start" before it still works, at 1280 x 720.
DesktopInput& ReplayInput(Engine& engine, const std::shared_ptr<ReplayScreen>& screen) {
    if (DesktopInput* input = engine.GetSystem<DesktopInput>()) return *input;
    auto& input = engine.AddSystem(std::make_unique<DesktopInput>(
        [screen](int& w, int& h) { w = screen->width, h = screen->height; }, nullptr));
    TouchControlsSystem::Of(engine).SetInput(std::make_unique<ForwardedTouch>(input));
    // The look settings the recording restored as preferences reach the replayed input too.
    SettingsSystem::Install(engine);
    return input;
}
}  // namespace

// An event type without a case, such as the mouse wheel, gives null, and InputRecorder::Event then
// leaves it out of the script.
json EventToJson(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Key(event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return MouseButton(event);
    case SDL_MOUSEMOTION:
        return {{"type", "motion"}, {"x", event.motion.x}, {"y", event.motion.y}, {"dx", event.motion.xrel},
                {"dy", event.motion.yrel}};
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: return PadButton(event);
    case SDL_CONTROLLERAXISMOTION:
        return {{"type", "pad_axis"},
                {"axis", SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis))},
                {"value", event.caxis.value}};
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return {{"type", "focus"}, {"gained", false}};
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return {{"type", "focus"}, {"gained", true}};
        // Other window events are dropped here. Size changes get into the script through
        // InputRecorder::Size instead.
        return nullptr;
    case SDL_QUIT: return {{"type", "quit"}};
    default: return nullptr;
    }
}

bool EventFromJson(const json& r, SDL_Event& event) {
    // Clears the whole union first: the branches fill in just the recorded fields, and callers may
    // pass an uninitialised event.
    event = SDL_Event{};
    if (!r.is_object()) return false;
    const std::string type = r.value("type", "");
    if (type == "key") return KeyFrom(r, event);
    if (type == "button") {
        event.type = r.value("down", false) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // A record without a button number counts as button 1, SDL's left button.
        event.button.button = static_cast<Uint8>(r.value("button", 1));
        event.button.x = r.value("x", 0);
        event.button.y = r.value("y", 0);
        return true;
    }
    if (type == "motion") {
        event.type = SDL_MOUSEMOTION;
        event.motion.x = r.value("x", 0);
        event.motion.y = r.value("y", 0);
        event.motion.xrel = r.value("dx", 0);
        event.motion.yrel = r.value("dy", 0);
        return true;
    }
    if (type == "pad_button") return PadButtonFrom(r, event);
    if (type == "pad_axis") return PadAxisFrom(r, event);
    if (type == "focus") {
        event.type = SDL_WINDOWEVENT;
        event.window.event = r.value("gained", false) ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        return true;
    }
    if (type == "quit") {
        event.type = SDL_QUIT;
        return true;
    }
    return false;
}

void InputRecorder::Start(Engine& engine, int width, int height) {
    json& actions = script_["actions"];
    // Preferences carry no "at" and go in ahead of "input_start", because ReplayInput installs the
    // settings system when it creates the input and the restored values have to be there by then.
    for (const auto& [key, value] : engine.preferences().values()) {
        json action = {{"do", "pref"}, {"key", key}};
        // A preference value is a variant; visiting it stores the value under its own JSON type
        // rather than as text.
        std::visit([&action](const auto& v) { action["value"] = v; }, value);
        actions.push_back(std::move(action));
    }
    actions.push_back({{"do", "input_start"}, {"width", width}, {"height", height}});
    width_ = width;
    height_ = height;
}

void InputRecorder::Event(Engine& engine, const SDL_Event& event) {
    // The conversion comes before the time stamp so that an event with no record adds no action.
    json record = EventToJson(event);
    if (record.is_null()) return;
    json action = Timed(engine, "input");
    action["event"] = std::move(record);
    script_["actions"].push_back(std::move(action));
}

void InputRecorder::Size(Engine& engine, int width, int height) {
    // Calls with an unchanged size add nothing, so this may be called repeatedly. The first
    // comparison is against the size given to Start.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    json action = Timed(engine, "input_size");
    action["width"] = width;
    action["height"] = height;
    script_["actions"].push_back(std::move(action));
}

bool InputRecorder::Write(const std::string& path, std::string& error) const {
    // One action a line: a bug report stays readable and diffs well.
    std::ofstream out(path);
    // If the file cannot be opened the stream is already in a failed state, the writes do nothing,
    // and the test of the stream below reports it. The comma goes before each action except the
    // first, so an empty list also gives valid JSON.
    out << "{\"comment\": " << script_["comment"].dump() << ",\n \"actions\": [";
    const json& actions = script_["actions"];
    for (std::size_t i = 0; i < actions.size(); ++i) out << (i ? ",\n  " : "\n  ") << actions[i].dump();
    out << "\n ]}\n";
    if (out) return true;
    error = "cannot write " + path;
    return false;
}

void RegisterInputReplay(HeadlessDriver& driver) {
    // The actions capture this pointer by value, which keeps the screen alive after this function
    // returns.
    auto screen = std::make_shared<ReplayScreen>();
    auto size = [screen](const DriverAction& action) {
        // A missing width or height keeps the current value, so an action may change just one of
        // them.
        screen->width = action.arguments.value("width", screen->width);
        screen->height = action.arguments.value("height", screen->height);
    };
    const DriverArgs window = {{"width", DriverArgType::Integer}, {"height", DriverArgType::Integer}};
    driver.Register(
        "input_start",
        [screen, size](const DriverAction& action, Engine& engine) {
            size(action);
            ReplayInput(engine, screen);
        },
        window);
    driver.Register("input_size", [size](const DriverAction& action, Engine&) { size(action); }, window);
    HeadlessDriver* d = &driver;
    driver.Register("input", [screen, d](const DriverAction& action, Engine& engine) {
        SDL_Event event;
        // A missing "event" argument becomes null, which EventFromJson refuses because it is not
        // an object, so it is reported like a malformed one.
        if (!EventFromJson(action.arguments.value("event", json()), event)) {
            d->Problem(action, "not an input event");
            return;
        }
        // A quit closes the window: the replay ends there as the session did.
        if (event.type == SDL_QUIT) {
            engine.Quit();
            return;
        }
        ReplayInput(engine, screen).Feed(event);
    }, {{"event", DriverArgType::Any}});
}
