#pragma once
// What each desktop key and gamepad button means to the game, in one table per device, so the
// bindings can be read (and tested) in one place.
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

enum class InputAction {
    None,
    Forward,
    Back,
    Left,
    Right,
    Run,
    Use,          // presses the shown pick, next-task or hint button
    Flashlight,   // the player camera's flashlight on or off
    Pause,        // opens pause
    Cancel,       // opens pause, or closes the open panel
    Confirm,      // presses the open panel's default button
    FullScreen,
};

InputAction KeyAction(SDL_Keycode key);
InputAction PadButtonAction(SDL_GameControllerButton button);
// Walking keys, as the index of the forward/back/left/right flags (-1 for the rest).
int WalkIndex(InputAction action);
