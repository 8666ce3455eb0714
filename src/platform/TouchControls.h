#pragma once
// The on-screen controls the player uses: a movement stick, a look pad and the cursor lock. The
// desktop build maps keyboard, mouse and touches onto them; tests set them directly.
#include "platform/Vector3.h"

// What feeds the controls; the engine holds one (a settable one until a platform installs its own).
class TouchInput {
public:
    virtual ~TouchInput() = default;
    // x right, y forward; each axis in [-1, 1].
    virtual Vector2 movement() const = 0;
    // Degrees to turn this frame: x yaw (right positive), y pitch (up positive).
    virtual Vector2 lookDelta() const = 0;
};

namespace TouchControls {
Vector2 movement();
Vector2 lookDelta();
// The same lock state as Application::cursorLocked.
bool cursorLocked();
void SetCursorLocked(bool locked);
}  // namespace TouchControls
