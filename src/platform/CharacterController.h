#pragma once
// The player's capsule: moved by Move() with collide-and-slide against solid colliders. It is not
// pushed by anything and has no rigid body, yet it counts as a kinematic body for triggers.
#include "platform/Collider.h"

enum CollisionFlags { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

class CharacterController : public Collider {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();
    Shape shape() const override { return Shape::Character; }

    float radius = 0.5f;
    // Total height, caps included; the capsule stands upright around `center`.
    float height = 2.0f;
    // Surfaces steeper than this (degrees) count as walls.
    float slopeLimit = 45.0f;
    // Gap kept between the capsule and what it touches.
    float skinWidth = 0.02f;

    // Moves by `motion` (world space), stopping at solid colliders and sliding along them.
    // Returns the CollisionFlags touched on the way.
    int Move(Vector3 motion);
    bool isGrounded() const { return grounded_; }
    // Velocity of the last Move, per second of game time.
    Vector3 velocity() const { return velocity_; }

private:
    bool grounded_ = false;
    Vector3 velocity_{};
};
