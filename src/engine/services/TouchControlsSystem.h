#pragma once
// Holds the engine's touch input. Until a platform installs its own (keyboard, mouse and touches on
// the desktop), a settable one stands in, which tests and the headless driver move directly.
#include <memory>

#include "engine/loop/EngineSystem.h"
#include "platform/TouchControls.h"

class Engine;

// The settable form: the values stay as set until changed.
class ScriptedTouchInput : public TouchInput {
public:
    Vector2 movement() const override { return movement_; }
    Vector2 lookDelta() const override { return look_; }
    // Each axis held within [-1, 1].
    void SetMovement(Vector2 movement);
    void SetLookDelta(Vector2 degrees) { look_ = degrees; }

private:
    Vector2 movement_{};
    Vector2 look_{};
};

class TouchControlsSystem : public EngineSystem {
public:
    TouchControlsSystem() : input_(std::make_unique<ScriptedTouchInput>()) {}
    // The running engine's, added on first use.
    static TouchControlsSystem& Of(Engine& engine);

    const TouchInput& input() const { return *input_; }
    void SetInput(std::unique_ptr<TouchInput> input);
    // The settable input, or none when a platform's own is installed.
    ScriptedTouchInput* scripted() { return dynamic_cast<ScriptedTouchInput*>(input_.get()); }

private:
    std::unique_ptr<TouchInput> input_;
};
