// A session's input kept as a driver script and played back headless: events survive the trip
// through the script, and the same recorded input gives the same run, trace for trace, reaching the
// scenes and panels the player reached.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "app/InputRecording.h"
#include "engine/content/ContentPaths.h"

using nlohmann::json;

namespace {
SDL_Event KeyEvent(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event MouseEvent(int x, int y, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Wraps an event as a script step. A wait of zero is left out of the step instead of being written
// as 0.
json Input(const SDL_Event& event, double wait = 0) {
    json action = {{"do", "input"}, {"event", EventToJson(event)}};
    if (wait > 0) action["wait"] = wait;
    return action;
}

// What a player does: closes the opening ad with a click on its close button, starts the game with
// Enter, closes the next ad, walks forward, looks around and pauses with Escape.
json Session() {
    json actions = json::array();
    // The ad clicks below depend on this size: (1236, 44) is 44 pixels in from the right edge and
    // 44 down from the top.
    actions.push_back({{"do", "input_start"}, {"width", 1280}, {"height", 720}});
    auto closeAd = [&actions] {
        actions.push_back({{"do", "wait_ad"}, {"timeout", 10}});
        // Press and release share one point, since a button counts a press only when let go over
        // it.
        actions.push_back(Input(MouseEvent(1236, 44, true), 0.2));
        actions.push_back(Input(MouseEvent(1236, 44, false)));
    };
    closeAd();
    // Waiting for the scene by name keeps Enter from being sent before there is a menu to receive
    // it.
    actions.push_back({{"do", "wait_scene"}, {"scene", "MainMenu"}, {"timeout", 30}});
    actions.push_back(Input(KeyEvent(SDLK_RETURN, true), 1));
    actions.push_back(Input(KeyEvent(SDLK_RETURN, false)));
    closeAd();
    actions.push_back({{"do", "wait_scene"}, {"scene", "GamePlay"}, {"timeout", 30}});
    // W is let go only after the mouse motion below, so walking and turning overlap.
    actions.push_back(Input(KeyEvent(SDLK_w, true), 1));
    SDL_Event look{};
    look.type = SDL_MOUSEMOTION;
    look.motion.xrel = 40;
    actions.push_back(Input(look, 0.5));
    actions.push_back(Input(KeyEvent(SDLK_w, false), 0.5));
    actions.push_back(Input(KeyEvent(SDLK_ESCAPE, true), 0.2));
    // The same path is looked for in the trace afterwards, so the two have to change together.
    actions.push_back({{"do", "wait_active"}, {"target", "Canvas/HUD/PausePanel"}, {"timeout", 5}});
    actions.push_back({{"wait", 0.5}, {"do", "quit"}});
    return {{"actions", actions}};
}

HeadlessRunResult Replay(const json& script) {
    HeadlessRunOptions options;
    options.contentRoot = ContentPaths::Root();
    options.script = script;
    // Longer than the script could need: its timeouts add up to 85 seconds and its waits to about
    // 4.
    options.seconds = 120;
    options.log = [](const LogEntry&) {};
    return RunHeadless(options);
}

// Both texts must occur in the same line, in either order; an empty trace gives false. Callers
// keep the quotes around a JSON word so that it does not match part of a longer one.
bool Has(const std::vector<std::string>& trace, const std::string& a, const std::string& b) {
    for (const std::string& line : trace)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

TEST(ReplayTest, EventsSurviveTheScript) {
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERAXISMOTION;
    pad.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    pad.caxis.value = -12000;
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    for (const SDL_Event& event : {KeyEvent(SDLK_LSHIFT, true), MouseEvent(10, 20, false), pad, focus}) {
        SDL_Event back;
        // Goes through text and back, as a script saved to disk would, and not just through the
        // JSON object.
        ASSERT_TRUE(EventFromJson(json::parse(EventToJson(event).dump()), back));
        // Compares the JSON forms because `SDL_Event` is a union without an equality operator.
        EXPECT_EQ(EventToJson(back), EventToJson(event));
    }
    SDL_Event back;
    // An unknown key name and a value that is not an object must be refused by returning false,
    // not by throwing.
    EXPECT_FALSE(EventFromJson({{"type", "key"}, {"key", "NoSuchKey"}}, back));
    EXPECT_FALSE(EventFromJson(json::array(), back));
}

TEST(ReplayTest, ARecordedSessionReplaysToTheSameTraceTwice) {
    const json script = Session();
    const HeadlessRunResult first = Replay(script);
    ASSERT_EQ(first.exitCode, 0) << (first.problems.empty() ? "" : first.problems.front());
    EXPECT_TRUE(Has(first.trace, "\"scene\"", "GamePlay")) << "Enter on the menu played";
    EXPECT_TRUE(Has(first.trace, "\"activate\"", "Canvas/HUD/PausePanel")) << "Escape paused";
    // The second run shares the process with the first, so state left behind in statics could show
    // up as a differing trace.
    const HeadlessRunResult second = Replay(script);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(first.trace, second.trace);
}
}  // namespace
