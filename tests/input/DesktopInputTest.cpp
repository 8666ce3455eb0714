// Keyboard, mouse and gamepad events as SDL delivers them, reaching the touch controls, the buttons
// drawn on screen, the handlers the keys stand for and the application pause.
#include <gtest/gtest.h>

#include "input/HudFixture.h"

namespace {
using DesktopInputTest = HudFixture;

TEST_F(DesktopInputTest, AClickOnADrawnButtonRunsItsHandlerOnce) {
    Button& play = MakeButton("Play", "OnClickPlay", {-200, 0, 0});
    Mouse(SDL_MOUSEBUTTONDOWN, 440, 360);
    EXPECT_EQ(input.held(), &play) << "drawn pressed while held";
    EXPECT_TRUE(recorder->calls.empty()) << "a press counts when let go";
    Mouse(SDL_MOUSEBUTTONUP, 440, 360);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"OnClickPlay"});
    EXPECT_EQ(input.held(), nullptr);
    Mouse(SDL_MOUSEBUTTONDOWN, 440, 360);
    Mouse(SDL_MOUSEBUTTONUP, 900, 100);
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 600);
    Mouse(SDL_MOUSEBUTTONUP, 640, 600);
    EXPECT_EQ(recorder->calls.size(), 1u) << "let go away from the button, or a click beside it: no press";
}

// The held button goes with its scene; a new button in the same place is not pressed by the old hold.
TEST_F(DesktopInputTest, AButtonDestroyedWhileHeldIsLetGoWithoutAPress) {
    Button& old = MakeButton("Continue", "onClickContinueBtn", {-200, 0, 0});
    Mouse(SDL_MOUSEBUTTONDOWN, 440, 360);
    ASSERT_EQ(input.held(), &old);
    engine->QueueDestroy(old.gameObject());
    Step();
    EXPECT_EQ(input.held(), nullptr) << "the hold ends with the button";
    MakeButton("Restart", "Restart", {-200, 0, 0});
    Mouse(SDL_MOUSEBUTTONUP, 440, 360);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(input.held(), nullptr);
}

TEST_F(DesktopInputTest, WalkKeysAndDragMoveTheTouchControls) {
    Key(SDL_KEYDOWN, SDLK_w);
    Key(SDL_KEYDOWN, SDLK_LEFT);
    EXPECT_EQ(input.movement().x, -1);
    EXPECT_EQ(input.movement().y, 1);
    Key(SDL_KEYUP, SDLK_w);
    Key(SDL_KEYDOWN, SDLK_s);
    EXPECT_EQ(input.movement().y, -1);
    Key(SDL_KEYUP, SDLK_s);
    Key(SDL_KEYUP, SDLK_LEFT);
    EXPECT_EQ(input.movement().x, 0);
    EXPECT_EQ(input.movement().y, 0);

    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    Motion(0, 0, 8, -4);
    input.OnInput(*engine);  // no SDL events pending: the drag so far is this frame's look
    EXPECT_FLOAT_EQ(input.lookDelta().x, 8 * DesktopInput::kLookDegreesPerPixel);
    EXPECT_FLOAT_EQ(input.lookDelta().y, 4 * DesktopInput::kLookDegreesPerPixel);
    input.OnInput(*engine);
    EXPECT_EQ(input.lookDelta().x, 0) << "the view stops turning when the mouse stops";
}

TEST_F(DesktopInputTest, DraggingOnTheStickWalksAndLettingGoStops) {
    MakeStick();
    Mouse(SDL_MOUSEBUTTONDOWN, 240, 560);  // the stick's centre
    input.OnInput(*engine);                // play: the mouse is captured from here on...
    Mouse(SDL_MOUSEBUTTONUP, 240, 560);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);    // ...until the window lets go of it, as a touch screen has no capture
    Mouse(SDL_MOUSEBUTTONDOWN, 240, 560);
    Motion(290, 400, 50, 0);  // half way to the right edge, beyond the top edge
    EXPECT_FLOAT_EQ(input.movement().x, 0.5f);
    EXPECT_FLOAT_EQ(input.movement().y, 1.0f);
    input.OnInput(*engine);
    EXPECT_EQ(input.lookDelta().x, 0) << "a drag on the stick does not turn the view";
    Mouse(SDL_MOUSEBUTTONUP, 290, 400);
    EXPECT_EQ(input.movement().x, 0);
    EXPECT_EQ(input.movement().y, 0);
}

TEST_F(DesktopInputTest, LosingFocusPausesTheApplication) {
    Step();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(recorder->applicationPaused);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(recorder->applicationPaused);
}

// In play the captured mouse turns the view by its relative motion, scaled by the look sensitivity
// and flipped by invert Y; a click uses what is shown instead of aiming the hidden cursor.
TEST_F(DesktopInputTest, CapturedMouseLooksWithSensitivityAndInvertAndClicksUse) {
    MakeStick();
    MakeButton("PickBtn", "OnClickPickBtn", {500, -200, 0});
    input.OnInput(*engine);
    ASSERT_TRUE(input.captured());
    input.SetLookSensitivity(2);
    input.SetInvertY(true);
    Motion(0, 0, 10, 6);
    input.OnInput(*engine);
    EXPECT_FLOAT_EQ(input.lookDelta().x, 10 * 2 * DesktopInput::kLookDegreesPerPixel);
    EXPECT_FLOAT_EQ(input.lookDelta().y, 6 * 2 * DesktopInput::kLookDegreesPerPixel) << "inverted: down looks up";
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"OnClickPickBtn"});
}

TEST_F(DesktopInputTest, GamepadSticksWalkAndLook) {
    MakeStick();
    input.OnInput(*engine);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1000);  // inside the dead zone
    EXPECT_FLOAT_EQ(input.movement().y, 1);
    EXPECT_EQ(input.movement().x, 0);
    PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    Step();  // one frame of real time for the stick to turn over
    input.OnInput(*engine);
    EXPECT_NEAR(input.lookDelta().x, DesktopInput::kPadLookDegreesPerSecond * engine->realStep(), 1e-3);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(input.movement().y, 0);
}
}  // namespace
