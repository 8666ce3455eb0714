#pragma once
// The desktop's keyboard, mouse and window, read once a frame from SDL's events:
//   W A S D or the arrow keys walk, and so does dragging on the HUD's stick ("MoveStick");
//   dragging elsewhere looks around;
//   a click presses the UI button under it (topmost first); over a full-screen ad only its close
//   button answers; Escape presses the HUD's pause button; F11 switches full screen;
//   the window losing focus pauses the application, regaining it resumes.
#include <functional>

#include "engine/loop/EngineSystem.h"
#include "engine/render/AdOverlay.h"
#include "engine/render/UiLayout.h"
#include "platform/TouchControls.h"

union SDL_Event;
class Button;

class DesktopInput : public EngineSystem, public TouchInput {
public:
    // Degrees turned per pixel dragged.
    static constexpr float kLookDegreesPerPixel = 0.25f;

    // `screenSize` gives the drawable size in pixels; `toggleFullScreen` runs on F11.
    DesktopInput(std::function<void(int&, int&)> screenSize, std::function<void()> toggleFullScreen);

    Vector2 movement() const override { return movement_; }
    Vector2 lookDelta() const override { return look_; }

    void OnInput(Engine& engine) override;
    // One event; OnInput feeds each pending one here (tests feed their own).
    void Handle(Engine& engine, const SDL_Event& event);
    // A click at a screen point: the ad overlay first, then the UI. Returns the button pressed, if any.
    Button* Click(Engine& engine, float x, float y);
    // The button under the held mouse, drawn pressed.
    const Button* held() const { return held_; }
    bool quitRequested() const { return quit_; }

private:
    void UpdateMovement();
    // Starts a drag on the on-screen stick when the press is on it.
    bool GrabStick(float x, float y);

    std::function<void(int&, int&)> screenSize_;
    std::function<void()> toggleFullScreen_;
    UiLayout layout_;
    AdOverlay ads_;
    Vector2 movement_{};
    Vector2 look_{};
    Vector2 pendingLook_{};
    bool keys_[4] = {};  // forward, back, left, right
    bool dragging_ = false;
    bool onStick_ = false;
    ScreenRect stick_;
    Vector2 stickOffset_{};  // each axis in [-1, 1], y forward
    Button* held_ = nullptr;
    bool quit_ = false;
};
