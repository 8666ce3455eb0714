#pragma once
// Walks its object in a straight line to a point, and stays on the point (following it) from then on.
#include "platform/Behaviour.h"

class ZebraMovement : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject Firstpoint;
    // Units per second.
    float speed = 0;

    void Update() override;
};
