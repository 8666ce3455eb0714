#pragma once
// A level's air: the ambient light that keeps dark corners readable, the distance fog that far rooms
// fade into, and the exposure of the picture. When several are active, the one nearest the viewer
// wins (ties: the last enabled).
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"

class Environment : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    Color ambient{0.08f, 0.08f, 0.1f, 1};
    Color fogColor{0.02f, 0.02f, 0.03f, 1};
    float fogStart = 8;  // metres
    float fogEnd = 30;   // metres
    float exposure = 1;

    void Awake() override;
    void OnEnable() override;
    // Grows each time an environment is enabled, so the renderer can tell the last one enabled.
    unsigned enabledOrder() const { return enabledOrder_; }

private:
    unsigned enabledOrder_ = 0;
};
