#pragma once
// Collision volumes: box, sphere and capsule, each solid or a trigger, on its object's layer.
// Switching one off (SetEnabled, or deactivating its object) removes it from contacts and rays at once.
// A collider marked as level geometry never moves: the physics world stops reading its transform, and
// the navigation mesh is baked from it together with the other solid colliders that have no rigid body.
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Vector3.h"

class Rigidbody;
namespace physics_detail {
struct ColliderBody;
}

class Collider : public Component {
public:
    bool isTrigger = false;
    // Offset of the volume from the object's origin, in the object's local space.
    Vector3 center{};
    bool levelGeometry = false;

    // The rigid body that moves this collider: one on its own object or on the nearest ancestor.
    Rigidbody* attachedRigidbody() const;
    // The volume's centre in world space.
    Vector3 worldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

    enum class Shape { Box, Sphere, Capsule, Character };
    virtual Shape shape() const = 0;

private:
    friend class PhysicsWorld;
    physics_detail::ColliderBody* body_ = nullptr;
};

class BoxCollider : public Collider {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();
    Shape shape() const override { return Shape::Box; }

    Vector3 size = Vector3::one();
};

class SphereCollider : public Collider {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();
    Shape shape() const override { return Shape::Sphere; }

    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();
    Shape shape() const override { return Shape::Capsule; }

    float radius = 0.5f;
    // Total height, caps included.
    float height = 2.0f;
    // Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;
};
