#include "engine/input/DesktopInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/adnet/AdNetwork.h"
#include "engine/input/CursorCapture.h"
#include "engine/input/HudButtons.h"
#include "engine/input/InputMap.h"
#include "engine/loop/Engine.h"

namespace {
float Axis(Sint16 raw) {
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(value) < DesktopInput::kPadDeadZone) return 0;
    // Past the dead zone the stick starts from zero, so a slight tilt is a slow walk.
    const float sign = value < 0 ? -1.0f : 1.0f;
    return sign * (std::abs(value) - DesktopInput::kPadDeadZone) / (1 - DesktopInput::kPadDeadZone);
}

void Press(Button* button) {
    if (button) button->Press();
}
}  // namespace

DesktopInput::DesktopInput(std::function<void(int&, int&)> screenSize, std::function<void()> toggleFullScreen)
    : screenSize_(std::move(screenSize)), toggleFullScreen_(std::move(toggleFullScreen)) {
    fed_.reserve(64);
}

void DesktopInput::Feed(const SDL_Event& event) { fed_.push_back(event); }

void DesktopInput::OnInput(Engine& engine) {
    ads_.Track(engine.GetSystem<AdNetwork>(), engine.realTime());
    for (const SDL_Event& event : fed_) Handle(engine, event);
    fed_.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (onEvent) onEvent(engine, event);
        Handle(engine, event);
    }
    UpdateCapture(engine);
    // The mouse turns the view by what moved since the last frame, and then stops turning; a tilted
    // stick keeps turning for as long as it is held.
    const float padTurn = kPadLookDegreesPerSecond * sensitivity_ * static_cast<float>(engine.realStep());
    AddLook(padLook_.x * padTurn, -padLook_.y * padTurn);
    look_ = pendingLook_;
    pendingLook_ = {};
}

void DesktopInput::UpdateCapture(Engine& engine) {
    const bool wanted = CursorCapture::Wanted(engine, focused_, ads_.covering());
    // Motion gathered before the capture began is the cursor's trip to the window, not a look.
    if (wanted && !captured_) pendingLook_ = {};
    captured_ = wanted;
}

void DesktopInput::AddLook(float yaw, float pitch) {
    pendingLook_ = pendingLook_ + Vector2{yaw, invertY_ ? -pitch : pitch};
}

void DesktopInput::UpdateMovement() {
    const float x = static_cast<float>(keys_[3]) - static_cast<float>(keys_[2]) + stickOffset_.x + padMove_.x;
    const float y = static_cast<float>(keys_[0]) - static_cast<float>(keys_[1]) + stickOffset_.y + padMove_.y;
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

// Escape: the open panel's way back when there is one, else pause in a level, else the menu's exit
// question (which Escape answers no to).
void DesktopInput::Cancel(Engine& engine) {
    if (Button* close = HudButtons::Close(engine)) close->Press();
    else if (Button* pause = HudButtons::Pause(engine)) pause->Press();
    else Press(HudButtons::Find(engine, {"OnClickExit"}));
}

void DesktopInput::OnAction(Engine& engine, InputAction action, bool down, bool repeat) {
    if (const int walk = WalkIndex(action); walk >= 0) {
        keys_[walk] = down;
        UpdateMovement();
        return;
    }
    if (action == InputAction::Run) run_ = down;
    // A full-screen ad takes the screen: only its close button answers, and it is clicked.
    if (!down || repeat || ads_.covering()) return;
    switch (action) {
    case InputAction::Use: Press(HudButtons::Use(engine)); break;
    case InputAction::Flashlight: HudButtons::ToggleFlashlight(engine); break;
    case InputAction::Pause:
        // P toggles: on the pause panel it resumes; over any other panel it does nothing.
        if (Button* resume = HudButtons::Find(engine, {"Resume"})) Press(resume);
        else if (!HudButtons::PanelOpen(engine)) Press(HudButtons::Pause(engine));
        break;
    case InputAction::Cancel: Cancel(engine); break;
    case InputAction::Confirm: Press(HudButtons::Default(engine)); break;
    case InputAction::FullScreen:
        if (toggleFullScreen_) toggleFullScreen_();
        break;
    default: break;
    }
}

void DesktopInput::OnMouseDown(Engine& engine, float x, float y) {
    if (captured_) {
        // The cursor is hidden: a click acts on what the crosshair shows.
        Press(HudButtons::Use(engine));
        return;
    }
    int width = 0, height = 0;
    screenSize_(width, height);
    layout_.Build(engine, width, height);
    held_ = ads_.covering() ? nullptr : layout_.ButtonAt(x, y);
    dragging_ = !held_ && !ads_.covering() && !GrabStick(x, y);
}

// As with a tap, a press counts when let go over the button it began on (or on an ad's close). A
// button destroyed in between (by a scene change, say) is no longer held.
void DesktopInput::OnMouseUp(Engine& engine, float x, float y) {
    int width = 0, height = 0;
    screenSize_(width, height);
    if (ads_.covering()) {
        ads_.Press(engine.GetSystem<AdNetwork>(), x, y, width, height, engine.realTime());
    } else if (Button* held = held_.Get()) {
        layout_.Build(engine, width, height);
        if (layout_.ButtonAt(x, y) == held) held->Press();
    }
    held_.Reset();
    dragging_ = false;
    onStick_ = false;
    stickOffset_ = {};
    UpdateMovement();
}

void DesktopInput::OnMotion(const SDL_Event& event) {
    if (captured_) {
        AddLook(static_cast<float>(event.motion.xrel) * kLookDegreesPerPixel * sensitivity_,
                -static_cast<float>(event.motion.yrel) * kLookDegreesPerPixel * sensitivity_);
    } else if (onStick_ && stick_.w > 0 && stick_.h > 0) {
        // The stick's edge is full speed; screen y grows downwards, forward is up.
        const float dx = static_cast<float>(event.motion.x) - (stick_.x + stick_.w / 2);
        const float dy = (stick_.y + stick_.h / 2) - static_cast<float>(event.motion.y);
        stickOffset_ = {std::clamp(dx / (stick_.w / 2), -1.0f, 1.0f), std::clamp(dy / (stick_.h / 2), -1.0f, 1.0f)};
        UpdateMovement();
    } else if (dragging_) {
        AddLook(static_cast<float>(event.motion.xrel) * kLookDegreesPerPixel * sensitivity_,
                -static_cast<float>(event.motion.yrel) * kLookDegreesPerPixel * sensitivity_);
    }
}

void DesktopInput::OnPadAxis(int axis, float value) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: padMove_.x = value; break;
    case SDL_CONTROLLER_AXIS_LEFTY: padMove_.y = -value; break;  // pushed up reads negative
    case SDL_CONTROLLER_AXIS_RIGHTX: padLook_.x = value; break;
    case SDL_CONTROLLER_AXIS_RIGHTY: padLook_.y = value; break;
    default: return;
    }
    UpdateMovement();
}

void DesktopInput::Handle(Engine& engine, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnAction(engine, KeyAction(event.key.keysym.sym), event.type == SDL_KEYDOWN, event.key.repeat != 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            OnMouseDown(engine, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            OnMouseUp(engine, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_MOUSEMOTION: OnMotion(event); break;
    case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(event.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: OnPadAxis(event.caxis.axis, Axis(event.caxis.value)); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        InputAction action = PadButtonAction(button);
        // Away from play, A presses the open panel's default as Enter does.
        if (action == InputAction::Use && !captured_) action = InputAction::Confirm;
        if (action == InputAction::Run) padRun_ = down;
        else OnAction(engine, action, down, false);
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            focused_ = false;
            captured_ = false;
            engine.BroadcastApplicationPause(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focused_ = true;
            engine.BroadcastApplicationPause(false);
        }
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
