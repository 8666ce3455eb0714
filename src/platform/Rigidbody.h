#pragma once
// A body the physics world moves: dynamic (gravity, forces, contacts) or kinematic (moved by scripts,
// pushing dynamic bodies and touching triggers). Its colliders are those on its object and descendants
// that have no nearer rigid body. Fields may be changed at any time; the next physics step applies them.
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Vector3.h"

namespace physics_detail {
struct RigidBodyState;
}

enum class ForceMode {
    Force,           // mass-scaled, over one physics step
    Acceleration,    // ignores mass, over one physics step
    Impulse,         // mass-scaled, at once
    VelocityChange,  // ignores mass, at once
};

class Rigidbody : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);
    // The body's centre of mass in world space (its object's position).
    Vector3 worldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddImpulse(Vector3 impulse) { AddForce(impulse, ForceMode::Impulse); }
    // No force beyond `radius`; otherwise power * (1 - d / radius) (all of `power` when `radius` is 0),
    // d being the distance from `centre` to the centre of mass, pointing from `centre` lowered by
    // `upwardsModifier` to the centre of mass.
    void AddExplosionForce(float power, Vector3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // The force AddExplosionForce would apply (zero when there is none).
    static Vector3 ExplosionForce(float power, Vector3 centre, float radius, float upwardsModifier, Vector3 body);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    physics_detail::RigidBodyState* state_ = nullptr;
    Vector3 velocity_{};  // kept while the body is outside a physics world
    Vector3 angularVelocity_{};
};
