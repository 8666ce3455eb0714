/*
 * Translates SDL events into game input: movement and look vectors, button presses, pause and
 * quit. OnInput drains the event queue through Handle once a frame. Keys and stick both feed
 * UpdateMovement, while a drag gathers in pendingLook_ until OnInput publishes it as look_. A left
 * press picks one role, held button, stick or look drag, and the release ends it; while an ad
 * covers the screen none of them starts.
 */
#include "engine/input/DesktopInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/adnet/AdNetwork.h"
#include "engine/input/PauseButton.h"
#include "engine/loop/Engine.h"
#include "platform/Button.h"

// screenSize is called without a check, so it must hold a function; toggleFullScreen may be empty.
DesktopInput::DesktopInput(std::function<void(int&, int&)> screenSize, std::function<void()> toggleFullScreen)
    : screenSize_(std::move(screenSize)), toggleFullScreen_(std::move(toggleFullScreen)) {}

void DesktopInput::OnInput(Engine& engine) {
    // Refreshed before the events are read, because the mouse branches ask ads_.covering().
    ads_.Track(engine.GetSystem<AdNetwork>(), engine.realTime());
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(engine, event);
    // A drag turns the view by what moved since the last frame, and then stops turning.
    look_ = pendingLook_;
    pendingLook_ = {};
}

// Opposite keys cancel out, and keys and stick add up before the clamp: D held with the stick at
// 0.5 gives 1.5, limited to 1.
void DesktopInput::UpdateMovement() {
    const float x = static_cast<float>(keys_[3]) - static_cast<float>(keys_[2]) + stickOffset_.x;
    const float y = static_cast<float>(keys_[0]) - static_cast<float>(keys_[1]) + stickOffset_.y;
    movement_ = {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
}

// Searches the layout as last built, so Build must come first. The rectangle is copied to stick_,
// and the drag goes on steering when the pointer leaves it.
bool DesktopInput::GrabStick(float x, float y) {
    for (const UiElement& element : layout_.elements())
        if (element.object->name() == "MoveStick" && element.rect.Contains(x, y)) {
            stick_ = element.rect;
            onStick_ = true;
            return true;
        }
    return false;
}

namespace {
int KeyIndex(SDL_Keycode key) {
    switch (key) {
    case SDLK_w: case SDLK_UP: return 0;
    case SDLK_s: case SDLK_DOWN: return 1;
    case SDLK_a: case SDLK_LEFT: return 2;
    case SDLK_d: case SDLK_RIGHT: return 3;
    default: return -1;
    }
}
}  // namespace

void DesktopInput::Handle(Engine& engine, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Keycode key = event.key.keysym.sym;
        if (const int index = KeyIndex(key); index >= 0) {
            keys_[index] = down;
            UpdateMovement();
        } else if (down && !event.key.repeat && key == SDLK_ESCAPE) {
            if (Button* pause = FindPauseButton(engine)) pause->Press();
        } else if (down && !event.key.repeat && key == SDLK_F11 && toggleFullScreen_) {
            toggleFullScreen_();
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        {
            int width = 0, height = 0;
            screenSize_(width, height);
            layout_.Build(engine, width, height);
            const float x = static_cast<float>(event.button.x), y = static_cast<float>(event.button.y);
            held_ = ads_.covering() ? nullptr : layout_.ButtonAt(x, y);
            dragging_ = held_ == nullptr && !ads_.covering() && !GrabStick(x, y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        // As with a tap, a press counts when let go over the button it began on (or on an ad's close).
        {
            const float x = static_cast<float>(event.button.x), y = static_cast<float>(event.button.y);
            int width = 0, height = 0;
            screenSize_(width, height);
            if (ads_.covering()) {
                ads_.Press(engine.GetSystem<AdNetwork>(), x, y, width, height, engine.realTime());
            } else if (held_) {
                layout_.Build(engine, width, height);
                // The layout is built afresh and must still show the held button here, so one that
                // vanished since the press is compared but not dereferenced.
                if (layout_.ButtonAt(x, y) == held_) held_->Press();
            }
        }
        held_ = nullptr;
        dragging_ = false;
        onStick_ = false;
        // Letting go centres the stick; keys still held go on counting through UpdateMovement.
        stickOffset_ = {};
        UpdateMovement();
        break;
    case SDL_MOUSEMOTION:
        if (onStick_ && stick_.w > 0 && stick_.h > 0) {
            // The stick's edge is full speed; screen y grows downwards, forward is up.
            const float dx = static_cast<float>(event.motion.x) - (stick_.x + stick_.w / 2);
            const float dy = (stick_.y + stick_.h / 2) - static_cast<float>(event.motion.y);
            // With a stick at x 100 and width 200 the centre is 200, so a pointer at 250 gives 50
            // / 100 = 0.5.
            stickOffset_ = {std::clamp(dx / (stick_.w / 2), -1.0f, 1.0f), std::clamp(dy / (stick_.h / 2), -1.0f, 1.0f)};
            UpdateMovement();
        } else if (dragging_)
            pendingLook_ = pendingLook_ + Vector2{static_cast<float>(event.motion.xrel) * kLookDegreesPerPixel,
                                                  -static_cast<float>(event.motion.yrel) * kLookDegreesPerPixel};
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.BroadcastApplicationPause(true);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.BroadcastApplicationPause(false);
        break;
    default: break;
    }
}

// Press and release in one call. Null means the ad overlay took the click, no button was there, or
// Press returned false.
Button* DesktopInput::Click(Engine& engine, float x, float y) {
    int width = 0, height = 0;
    screenSize_(width, height);
    if (ads_.Press(engine.GetSystem<AdNetwork>(), x, y, width, height, engine.realTime())) return nullptr;
    layout_.Build(engine, width, height);
    Button* button = layout_.ButtonAt(x, y);
    if (!button || !button->Press()) return nullptr;
    return button;
}
