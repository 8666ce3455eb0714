#pragma once
// What a collision callback receives: the other collider, where the two touched and how fast they met.
#include "platform/Vector3.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;
    // The other collider's rigid body, if it has one.
    Rigidbody* rigidbody = nullptr;
    // A contact point in world space and the normal there, pointing towards the receiver.
    Vector3 point{};
    Vector3 normal{};
    // Velocity of the other side relative to the receiver, at the moment of contact.
    Vector3 relativeVelocity{};

    // The other collider's object (its tag is what scripts compare).
    GameObject& gameObject() const;
    Transform& transform() const;
};
