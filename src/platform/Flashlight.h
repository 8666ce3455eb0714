#pragma once
// The torch the player carries: a spot light from the camera along its view, with the one shadow
// map of the scene. On by default; the HUD button and the F key call `Toggle`.
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"

class Flashlight : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    bool isOn = true;
    Color color{1.0f, 0.9f, 0.72f, 1};  // warm white
    float intensity = 2.5f;
    float range = 12;      // metres
    float spotAngle = 35;  // degrees, the whole cone

    void Toggle() { isOn = !isOn; }

    void Awake() override;
};
