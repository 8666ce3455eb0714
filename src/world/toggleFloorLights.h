#pragma once
// Swaps one floor object for another on every entry of the player into its trigger volume.
#include "platform/Behaviour.h"

class toggleFloorLights : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject floorToActivate;
    SceneObject floorToDeactivate;

    void OnTriggerEnter(Collider& other) override;
};
