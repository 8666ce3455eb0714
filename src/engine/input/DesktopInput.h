#pragma once
// The desktop's keyboard, mouse, gamepad and window, read once a frame from SDL's events, in the
// conventions of first-person games (InputMap.h holds the bindings):
//   while the level is in play the mouse is captured and turns the view (CursorCapture.h);
//   W A S D or the arrows walk, Shift runs, E or a left click presses the shown pick, next-task or
//   hint button, F switches the flashlight;
//   Escape or P opens pause and Escape closes the open panel (on the menu it asks to leave); Enter or
//   Space presses the open panel's default;
//   outside play a click presses the UI button under it (topmost first), dragging on the HUD's stick
//   ("MoveStick") walks as a touch would, and over a full-screen ad only its close button answers;
//   a game controller's left stick walks, its right stick looks, A uses, Start pauses or resumes;
//   F11 switches full screen; the window losing focus pauses the application, regaining it resumes.
#include <functional>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/render/AdOverlay.h"
#include "engine/render/UiLayout.h"
#include "platform/Button.h"
#include "platform/Handle.h"
#include "platform/TouchControls.h"

#include <SDL2/SDL_events.h>
enum class InputAction;

class DesktopInput : public EngineSystem, public TouchInput {
public:
    // Degrees turned per pixel the mouse moves (at a look sensitivity of 1).
    static constexpr float kLookDegreesPerPixel = 0.25f;
    // Degrees per second a fully tilted right stick turns (at a look sensitivity of 1).
    static constexpr float kPadLookDegreesPerSecond = 150.0f;
    static constexpr float kPadDeadZone = 0.2f;

    // `screenSize` gives the drawable size in pixels; `toggleFullScreen` runs on F11.
    DesktopInput(std::function<void(int&, int&)> screenSize, std::function<void()> toggleFullScreen);

    Vector2 movement() const override { return movement_; }
    Vector2 lookDelta() const override { return look_; }

    void OnInput(Engine& engine) override;
    // One event; OnInput feeds each pending one here (tests feed their own).
    void Handle(Engine& engine, const SDL_Event& event);
    // Queues an event for the next OnInput, before SDL's own (a replay's recorded input).
    void Feed(const SDL_Event& event);
    // Told of each event SDL delivers, before it is handled (a recording keeps them).
    std::function<void(Engine&, const SDL_Event&)> onEvent;
    // Captures or releases the mouse as play needs; OnInput calls it after the frame's events.
    void UpdateCapture(Engine& engine);
    // A click at a screen point: the ad overlay first, then the UI. Returns the button pressed, if any.
    Button* Click(Engine& engine, float x, float y);
    // The button under the held mouse, drawn pressed; none once it is gone.
    const Button* held() const { return held_.Get(); }
    bool quitRequested() const { return quit_; }
    // Whether the mouse is held for looking (the window applies it to SDL).
    bool captured() const { return captured_; }
    // Shift (or the pressed left stick) is held. The player's controller walks at one speed, so
    // this is reported for whoever wants it rather than changing the speed.
    bool running() const { return run_ || padRun_; }

    void SetLookSensitivity(float sensitivity) { sensitivity_ = sensitivity; }
    void SetInvertY(bool invert) { invertY_ = invert; }
    float lookSensitivity() const { return sensitivity_; }
    bool invertY() const { return invertY_; }

private:
    void UpdateMovement();
    bool GrabStick(float x, float y);
    void OnAction(Engine& engine, InputAction action, bool down, bool repeat);
    void OnMouseDown(Engine& engine, float x, float y);
    void OnMouseUp(Engine& engine, float x, float y);
    void OnMotion(const SDL_Event& event);
    void OnPadAxis(int axis, float value);
    void AddLook(float yaw, float pitch);
    void Cancel(Engine& engine);

    std::function<void(int&, int&)> screenSize_;
    std::function<void()> toggleFullScreen_;
    UiLayout layout_;
    AdOverlay ads_;
    Vector2 movement_{};
    Vector2 look_{};
    Vector2 pendingLook_{};
    Vector2 padMove_{};
    Vector2 padLook_{};
    bool keys_[4] = {};  // forward, back, left, right
    bool run_ = false;
    bool padRun_ = false;
    bool dragging_ = false;
    bool onStick_ = false;
    bool focused_ = true;
    bool captured_ = false;
    ScreenRect stick_;
    Vector2 stickOffset_{};  // each axis in [-1, 1], y forward
    ::Handle<Button> held_;
    std::vector<SDL_Event> fed_;
    bool quit_ = false;
    float sensitivity_ = 1.0f;
    bool invertY_ = false;
};
