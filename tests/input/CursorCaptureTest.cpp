// The mouse is held for looking only while the level is in play, and given back for every screen
// whose buttons need a cursor.
#include <gtest/gtest.h>

#include "input/HudFixture.h"

namespace {
class CursorCaptureTest : public HudFixture {
protected:
    // Runs one frame of input, then reads the capture: `captured()` is settled inside `OnInput`,
    // so a change to the HUD or time scale shows only after this call.
    bool CapturedAfterAFrame() {
        input.OnInput(*engine);
        return input.captured();
    }
};

TEST_F(CursorCaptureTest, HeldInPlayReleasedForPausePanelsMenusCinematicsAndFocus) {
    GameObject& stick = MakeStick();
    MakeButton("PauseBtn", "Pause", {500, 300, 0});
    EXPECT_TRUE(CapturedAfterAFrame()) << "walking the level";

    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    // The recorder only notes that Pause was called, so the test stages the pause itself with a
    // Resume button and a zero time scale.
    Button& resume = MakeButton("Resume", "Resume", {0, 80, 0});
    engine->SetTimeScale(0);
    EXPECT_FALSE(CapturedAfterAFrame()) << "paused";
    engine->SetTimeScale(1);
    resume.gameObject().SetActive(false);
    EXPECT_TRUE(CapturedAfterAFrame()) << "resumed";

    // Time runs and the stick is shown here, so this button alone makes the difference.
    Button& failed = MakeButton("Restart", "Restart", {0, 0, 0});
    EXPECT_FALSE(CapturedAfterAFrame()) << "an outcome panel";
    failed.gameObject().SetActive(false);

    stick.SetActive(false);
    EXPECT_FALSE(CapturedAfterAFrame()) << "a cinematic hides the controls";
    stick.SetActive(true);

    // Losing focus must release the mouse inside the event handler, before another frame runs;
    // regaining it captures again only at the next frame.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(input.captured()) << "focus lost: released at once";
    EXPECT_FALSE(CapturedAfterAFrame());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(CapturedAfterAFrame());
}

TEST_F(CursorCaptureTest, MenusNeverCapture) {
    MakeButton("Play", "OnClickPlay", {-200, 0, 0});
    EXPECT_FALSE(CapturedAfterAFrame());
    Motion(0, 0, 30, 30);
    input.OnInput(*engine);
    EXPECT_EQ(input.lookDelta().x, 0) << "moving the cursor over a menu turns nothing";
}

TEST_F(CursorCaptureTest, MotionBeforeTheCaptureIsNotALook) {
    MakeStick();
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 100);  // a drag begun before play
    // The motion arrives while the mouse is still free, and the first `OnInput` both captures it
    // and drops those 200 pixels, so play does not open with a jerk of the view.
    Motion(0, 0, 200, 0);
    input.OnInput(*engine);
    EXPECT_TRUE(input.captured());
    EXPECT_EQ(input.lookDelta().x, 0);
}
}  // namespace
