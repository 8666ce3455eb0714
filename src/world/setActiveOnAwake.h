#pragma once
// Sets its own object's active state when it starts (not on creation, whatever the name says).
#include "platform/Behaviour.h"

class setActiveOnAwake : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    bool active = false;

    void Start() override;
};
