#pragma once
// When the desktop holds the mouse for looking around: only while the player walks the level, with
// the window focused. Menus, the pause and outcome panels, cinematics (the controls are hidden then)
// and full-screen ads give the cursor back so it can reach their buttons.
class Engine;

namespace CursorCapture {
bool Wanted(const Engine& engine, bool focused, bool adCovering);
// The player's on-screen controls are shown: the level is in play.
bool ControlsShown(const Engine& engine);
}  // namespace CursorCapture
