#pragma once
// A point of view. Of the enabled cameras on active objects, the one with the highest depth is the
// view (the player's camera uses 0, cinematic cameras 1); ties go to the first in scene order.
#include "platform/Component.h"
#include "platform/ComponentType.h"

class Camera : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    int depth = 0;
    float fieldOfView = 60;  // degrees, vertical
    float near = 0.05f;      // metres
    float far = 200;         // metres

    void Awake() override;
};
