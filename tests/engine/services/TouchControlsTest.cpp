// The touch controls the player controller reads, fed here by the settable input.
#include "support/EngineFixture.h"

#include "engine/services/TouchControlsSystem.h"
#include "platform/Application.h"

namespace {
// Feeds a scripted input and reads it back through TouchControls, then changes the cursor lock
// from either side to show that TouchControls and Application use one state.
TEST_F(EngineFixture, TouchControlsReportWhatTheInputSaysAndShareTheCursorLock) {
    ScriptedTouchInput& input = *TouchControlsSystem::Of(*engine).scripted();
    EXPECT_EQ(TouchControls::movement(), (Vector2{0, 0}));
    input.SetMovement({0.5f, 3});
    input.SetLookDelta({12, -4});
    // The y of 3 is cut to 1, while look deltas pass uncut.
    EXPECT_EQ(TouchControls::movement(), (Vector2{0.5f, 1}));
    EXPECT_EQ(TouchControls::lookDelta(), (Vector2{12, -4}));
    TouchControls::SetCursorLocked(false);
    EXPECT_FALSE(Application::cursorLocked());
    Application::SetCursorLocked(true);
    EXPECT_TRUE(TouchControls::cursorLocked());
}
}  // namespace
