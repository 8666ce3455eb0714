/*
 * Translates SDL keys and gamepad buttons into InputAction values by a linear search of two
 * constant tables, giving None for whatever is unbound. DesktopInput passes the result on, and
 * WalkIndex then sorts the four walking actions from the rest.
 */
#include "engine/input/InputMap.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<SDL_Keycode, InputAction>, 17> kKeys{{
    {SDLK_w, InputAction::Forward},     {SDLK_UP, InputAction::Forward},
    {SDLK_s, InputAction::Back},        {SDLK_DOWN, InputAction::Back},
    {SDLK_a, InputAction::Left},        {SDLK_LEFT, InputAction::Left},
    {SDLK_d, InputAction::Right},       {SDLK_RIGHT, InputAction::Right},
    {SDLK_LSHIFT, InputAction::Run},    {SDLK_RSHIFT, InputAction::Run},
    {SDLK_e, InputAction::Use},         {SDLK_f, InputAction::Flashlight},
    {SDLK_p, InputAction::Pause},       {SDLK_ESCAPE, InputAction::Cancel},
    {SDLK_RETURN, InputAction::Confirm}, {SDLK_SPACE, InputAction::Confirm},
    {SDLK_F11, InputAction::FullScreen},
}};

// Some meanings depend on DesktopInput: it turns Use into Confirm while the mouse is not captured,
// and its Cancel closes a panel or else pauses, which lets Start do both.
constexpr std::array<std::pair<SDL_GameControllerButton, InputAction>, 9> kPad{{
    {SDL_CONTROLLER_BUTTON_A, InputAction::Use},
    {SDL_CONTROLLER_BUTTON_B, InputAction::Cancel},
    {SDL_CONTROLLER_BUTTON_Y, InputAction::Flashlight},
    {SDL_CONTROLLER_BUTTON_START, InputAction::Cancel},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, InputAction::Run},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, InputAction::Forward},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, InputAction::Back},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, InputAction::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, InputAction::Right},
}};
}  // namespace

InputAction KeyAction(SDL_Keycode key) {
    if (key == SDLK_KP_ENTER) return InputAction::Confirm;
    for (const auto& [bound, action] : kKeys)
        if (bound == key) return action;
    return InputAction::None;
}

InputAction PadButtonAction(SDL_GameControllerButton button) {
    for (const auto& [bound, action] : kPad)
        if (bound == button) return action;
    return InputAction::None;
}

// The numbers index DesktopInput's keys_, where UpdateMovement computes sideways movement as
// keys_[3] minus keys_[2], so they must change together.
int WalkIndex(InputAction action) {
    switch (action) {
    case InputAction::Forward: return 0;
    case InputAction::Back: return 1;
    case InputAction::Left: return 2;
    case InputAction::Right: return 3;
    default: return -1;
    }
}
