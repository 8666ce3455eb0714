// Each key and gamepad button against what the player sees it do: which handler of the shown
// buttons it runs (or the flashlight, full screen), with the HUD in play, paused or in a panel.
#include <gtest/gtest.h>

#include "engine/input/InputMap.h"
#include "input/HudFixture.h"

namespace {
// Each value stands for a set of buttons that `Show` puts up; Play is the one that also has the
// stick.
enum class Screen { Play, Paused, Failed, Complete, Continue, MenuDialog, Menu };

struct Case {
    const char* what;
    Screen screen;
    SDL_EventType type;
    // Read according to `type`: a keycode for `SDL_KEYDOWN`, otherwise a controller button.
    int code;  // key or gamepad button
    std::vector<std::string> calls;
};

// Takes the parameter through `WithParamInterface` because `HudFixture` already brings in the
// gtest base class, which `TestWithParam` would add a second time.
class InputMapTest : public HudFixture, public ::testing::WithParamInterface<Case> {
protected:
    // Only buttons and the stick are made; the time scale stays untouched even for Paused, so the
    // choice of handler has to come from what is shown.
    void Show(Screen screen) {
        switch (screen) {
        case Screen::Play:
            MakeStick();
            MakeButton("PauseBtn", "Pause", {500, 300, 0});
            MakeButton("PickBtn", "OnClickPickBtn", {500, -200, 0});
            break;
        // The pause button stays up behind the panel, so Escape has to prefer Resume over Pause,
        // and Enter has to prefer it over Restart and Home.
        case Screen::Paused:
            MakeButton("PauseBtn", "Pause", {500, 300, 0});
            MakeButton("Resume", "Resume", {0, 80, 0});
            MakeButton("Restart", "Restart", {0, 0, 0});
            MakeButton("Home", "Home", {0, -80, 0});
            break;
        case Screen::Failed:
            MakeButton("Restart", "Restart", {0, 0, 0});
            MakeButton("Home", "Home", {0, -80, 0});
            break;
        case Screen::Complete: MakeButton("Home", "Home", {0, -80, 0}); break;
        // Pause is shown here too, yet Enter must reach the continue button.
        case Screen::Continue:
            MakeButton("PauseBtn", "Pause", {500, 300, 0});
            MakeButton("ContinueBtn", "onClickContinueBtn", {0, -200, 0});
            break;
        // The menu's Play button remains under the question; Enter must answer Yes and not start
        // the game.
        case Screen::MenuDialog:
            MakeButton("Play", "OnClickPlay", {-200, 0, 0});
            MakeButton("Yes", "OnClickYes", {-100, -50, 0});
            MakeButton("No", "OnClickNo", {100, -50, 0});
            break;
        case Screen::Menu:
            MakeButton("Play", "OnClickPlay", {-200, 0, 0});
            MakeButton("Exit", "OnClickExit", {400, -200, 0});
            break;
        }
    }
    // Sends the press and its release, so a handler that ran on both would appear twice in `calls`
    // and fail the comparison.
    void Send(SDL_EventType type, int code) {
        if (type == SDL_KEYDOWN) {
            Key(SDL_KEYDOWN, code);
            Key(SDL_KEYUP, code);
        } else {
            Pad(SDL_CONTROLLERBUTTONDOWN, static_cast<SDL_GameControllerButton>(code));
            Pad(SDL_CONTROLLERBUTTONUP, static_cast<SDL_GameControllerButton>(code));
        }
    }
};

constexpr SDL_EventType kKey = SDL_KEYDOWN, kPad = SDL_CONTROLLERBUTTONDOWN;

// Rows come in contrasting pairs: Space runs nothing in play but Home on the completed level, and
// Escape gives Pause, Resume, No or Exit depending on the screen. An empty list means that no
// handler may run.
const Case kCases[] = {
    {"E uses the shown pick button", Screen::Play, kKey, SDLK_e, {"OnClickPickBtn"}},
    {"A uses it on a gamepad", Screen::Play, kPad, SDL_CONTROLLER_BUTTON_A, {"OnClickPickBtn"}},
    {"Escape pauses play", Screen::Play, kKey, SDLK_ESCAPE, {"Pause"}},
    {"P pauses play", Screen::Play, kKey, SDLK_p, {"Pause"}},
    {"Start pauses play", Screen::Play, kPad, SDL_CONTROLLER_BUTTON_START, {"Pause"}},
    {"Space presses nothing in play", Screen::Play, kKey, SDLK_SPACE, {}},
    {"Escape closes pause", Screen::Paused, kKey, SDLK_ESCAPE, {"Resume"}},
    {"Start closes pause", Screen::Paused, kPad, SDL_CONTROLLER_BUTTON_START, {"Resume"}},
    {"P resumes from pause", Screen::Paused, kKey, SDLK_p, {"Resume"}},
    {"Enter resumes from pause", Screen::Paused, kKey, SDLK_RETURN, {"Resume"}},
    {"Enter restarts a failed level", Screen::Failed, kKey, SDLK_RETURN, {"Restart"}},
    {"A restarts it on a gamepad", Screen::Failed, kPad, SDL_CONTROLLER_BUTTON_A, {"Restart"}},
    {"Space goes home from the last level", Screen::Complete, kKey, SDLK_SPACE, {"Home"}},
    {"Enter continues to the next level", Screen::Continue, kKey, SDLK_KP_ENTER, {"onClickContinueBtn"}},
    {"Escape answers no to a menu question", Screen::MenuDialog, kKey, SDLK_ESCAPE, {"OnClickNo"}},
    {"Enter answers yes", Screen::MenuDialog, kKey, SDLK_RETURN, {"OnClickYes"}},
    {"Enter plays from the menu", Screen::Menu, kKey, SDLK_RETURN, {"OnClickPlay"}},
    {"Escape on the menu asks to leave", Screen::Menu, kKey, SDLK_ESCAPE, {"OnClickExit"}},
};

TEST_P(InputMapTest, PressesTheHandlerOnScreen) {
    const Case& c = GetParam();
    Show(c.screen);
    // One frame passes with the screen already up, so in Play the mouse is captured before the key
    // arrives, as it would be for a player.
    input.OnInput(*engine);
    Send(c.type, c.code);
    // Compares the whole list, so an extra or repeated call fails as well as a missing one. The
    // row's text is printed because the generated test names carry only an index.
    EXPECT_EQ(recorder->calls, c.calls) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Bindings, InputMapTest, ::testing::ValuesIn(kCases));

TEST_F(HudFixture, FTogglesThePlayerCamerasFlashlightAndF11FullScreen) {
    Key(SDL_KEYDOWN, SDLK_f);  // no flashlight in this scene: nothing happens
    // Created after the first press, which shows that an earlier search that found nothing does
    // not stop a later one from succeeding.
    FakeFlashlight& light = MakeFlashlight();
    Key(SDL_KEYDOWN, SDLK_f);
    EXPECT_FALSE(light.isOn);
    // The light starts on, so the first counted press turned it off; these two turn it on and off
    // again.
    Key(SDL_KEYDOWN, SDLK_f);
    Key(SDL_KEYDOWN, SDLK_f);
    EXPECT_FALSE(light.isOn) << "each press toggles";
    Key(SDL_KEYDOWN, SDLK_F11);
    EXPECT_EQ(fullScreenToggles, 1);
}

TEST_F(HudFixture, ShiftIsReportedAsRunning) {
    Key(SDL_KEYDOWN, SDLK_LSHIFT);
    EXPECT_TRUE(input.running());
    Key(SDL_KEYUP, SDLK_LSHIFT);
    EXPECT_FALSE(input.running());
    // The right Shift is checked in the key table alone, while the left one goes through real
    // events above.
    EXPECT_EQ(KeyAction(SDLK_RSHIFT), InputAction::Run);
}
}  // namespace
