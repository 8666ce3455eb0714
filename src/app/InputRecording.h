#pragma once
// A windowed session's input kept as a driver script, and the driver actions that play it back
// headless. The window steps each recorded frame by the headless step, so the replay meets every
// event in the same frame, with the same game state, and reaches the same scenes and outcome.
//   {"do": "input_start", "width": 1280, "height": 720}      the desktop input, at the window's size
//   {"at": 2.5, "do": "input", "event": {"type": "key", "down": true, "key": "Return"}}
//   {"at": 7.1, "do": "input_size", "width": 1024, "height": 768}
// The saved preferences of the session come first, as "pref" actions.
#include <string>

#include <nlohmann/json.hpp>

union SDL_Event;
class Engine;
class HeadlessDriver;

// The event as the script keeps it; null for events a replay does not need.
nlohmann::json EventToJson(const SDL_Event& event);
// False for a record that is not a known event.
bool EventFromJson(const nlohmann::json& record, SDL_Event& event);

class InputRecorder {
public:
    // The session's preferences and the window's size, at the start.
    void Start(Engine& engine, int width, int height);
    void Event(Engine& engine, const SDL_Event& event);
    // Notes the window's size when it has changed.
    void Size(Engine& engine, int width, int height);
    bool Write(const std::string& path, std::string& error) const;
    const nlohmann::json& script() const { return script_; }

private:
    nlohmann::json script_ = {{"comment", "Recorded with escape --record"}, {"actions", nlohmann::json::array()}};
    int width_ = 0, height_ = 0;
};

// The "input_start", "input" and "input_size" actions.
void RegisterInputReplay(HeadlessDriver& driver);
