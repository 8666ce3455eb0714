#pragma once
// A door that, when asked, turns or slides to one fixed open pose over 2 seconds with a tween.
// Every request starts a new tween from the current pose; earlier ones keep running alongside.
#include "platform/Behaviour.h"

class DoorsOpen : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<DoorsOpen> instance;

    // Local Euler angles in degrees when NeedRotation, else a local position.
    Vector3 OpenValue;
    bool NeedRotation = false;

    void Awake() override;
    void DoorOpen();
};
