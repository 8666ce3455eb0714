#pragma once
// The HUD's pause button: the first active button whose content-bound onClick runs a method named
// "Pause" (the UI manager's pause handler). The desktop's Escape key presses it.
class Button;
class Engine;

Button* FindPauseButton(const Engine& engine);
