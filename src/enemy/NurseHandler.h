#pragma once
// The nurse's door ray: every frame a short ray ahead, and any "Door" it meets is asked to open again.
#include "platform/Behaviour.h"

class NurseHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<NurseHandler> instance;

    SceneObject ShakeCamera;

    void Awake() override;
    void Update() override;
    void Raycasting();

private:
    SceneObject unopenableDoor;
};
