#pragma once
// The buttons the keyboard and gamepad press, found by the handler their content binds: whatever is
// shown at the moment answers, so a key does what a tap on the screen would.
#include <initializer_list>

class Button;
class Engine;

namespace HudButtons {
// The first shown, interactable button whose onClick runs one of `methods`, in the order given.
Button* Find(const Engine& engine, std::initializer_list<const char*> methods);
// Pick, next task or hint: the one in play.
Button* Use(const Engine& engine);
// What Escape means now: a panel's resume, no or back button.
Button* Close(const Engine& engine);
// The HUD's pause button.
Button* Pause(const Engine& engine);
// The open panel's default button (resume, continue, restart, home, yes, back), else the menu's play.
Button* Default(const Engine& engine);
// A full panel is open over the game (pause, an outcome, continue, a menu dialog).
bool PanelOpen(const Engine& engine);
// Turns the flashlight on the player's camera on or off; false when there is none.
bool ToggleFlashlight(Engine& engine);
}  // namespace HudButtons
