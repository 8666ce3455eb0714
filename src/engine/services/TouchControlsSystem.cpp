/*
 * Gives scripts the movement and look values of the touch input installed in the running engine.
 * Without a running engine both read as zero. Cursor locking goes to Application instead, so it
 * does not depend on which input is installed.
 */
#include "engine/services/TouchControlsSystem.h"

#include "engine/loop/Engine.h"
#include "platform/Application.h"

namespace {
// NaN fails both range tests and then v == v, so it becomes 0; -3 becomes -1.
float Unit(float v) { return v < -1 ? -1.0f : (v > 1 ? 1.0f : (v == v ? v : 0.0f)); }
}  // namespace

void ScriptedTouchInput::SetMovement(Vector2 movement) { movement_ = {Unit(movement.x), Unit(movement.y)}; }

TouchControlsSystem& TouchControlsSystem::Of(Engine& engine) {
    return engine.GetOrAddSystem<TouchControlsSystem>([] { return std::make_unique<TouchControlsSystem>(); });
}

void TouchControlsSystem::SetInput(std::unique_ptr<TouchInput> input) {
    // Passing null puts a fresh settable input back, which keeps input_ non-null for input() to
    // dereference.
    input_ = input ? std::move(input) : std::make_unique<ScriptedTouchInput>();
}

namespace TouchControls {
Vector2 movement() {
    Engine* engine = Engine::Current();
    return engine ? TouchControlsSystem::Of(*engine).input().movement() : Vector2{};
}
Vector2 lookDelta() {
    Engine* engine = Engine::Current();
    return engine ? TouchControlsSystem::Of(*engine).input().lookDelta() : Vector2{};
}
bool cursorLocked() { return Application::cursorLocked(); }
void SetCursorLocked(bool locked) { Application::SetCursorLocked(locked); }
}  // namespace TouchControls
