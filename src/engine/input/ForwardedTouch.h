#pragma once
// The touch controls reading the desktop input that the frame loop owns.
#include "engine/input/DesktopInput.h"

class ForwardedTouch : public TouchInput {
public:
    explicit ForwardedTouch(const DesktopInput& input) : input_(input) {}
    Vector2 movement() const override { return input_.movement(); }
    Vector2 lookDelta() const override { return input_.lookDelta(); }

private:
    const DesktopInput& input_;
};
