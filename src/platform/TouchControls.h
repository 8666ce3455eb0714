#pragma once
// The on-screen controls the player uses: a movement stick, a look pad and the cursor lock. The
// desktop build maps keyboard, mouse and touches onto them; tests set them directly.
struct StickInput {
    float x = 0;  // right
    float y = 0;  // forward
};

// What feeds the controls; the engine holds one (a settable one until a platform installs its own).
class TouchInput {
public:
    virtual ~TouchInput() = default;
    // Each axis in [-1, 1].
    virtual StickInput movement() const = 0;
    // Degrees to turn this frame: x yaw (right positive), y pitch (up positive).
    virtual StickInput lookDelta() const = 0;
};

namespace TouchControls {
StickInput movement();
StickInput lookDelta();
// The same lock state as Application::cursorLocked.
bool cursorLocked();
void SetCursorLocked(bool locked);
}  // namespace TouchControls
