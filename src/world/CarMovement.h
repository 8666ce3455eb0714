#pragma once
// Drives its object in a straight line to a point; animals it hits knock it up with an explosion
// force on its rigid body, and at "point2" it hands over to the witch and the second camera.
#include "platform/Behaviour.h"

class CarMovement : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject camera2;
    SceneObject witch;
    SceneObject Firstpoint;
    // Units per second.
    float speed = 0;
    float radius = 5;
    float power = 10;

    void Update() override;
    void OnCollisionEnter(Collision& collision) override;
};
