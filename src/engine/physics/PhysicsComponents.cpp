// The engine side of the collider and rigid body components: their content declarations and how they
// join and leave the running physics world.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "platform/CharacterController.h"
#include "platform/Collision.h"
#include "platform/GameObject.h"

using physics_detail::FromBt;
using physics_detail::ToBt;

// The function-local static is built on the first call and shared by later ones. Fields of the
// Collider base are named again in each description, so a new shared field has to be added type by
// type.
const ComponentType& BoxCollider::StaticType() {
    static const ComponentType type = ComponentType::Of<BoxCollider>("BoxCollider")
                                          .Field<&Collider::isTrigger>("isTrigger")
                                          .Field<&Collider::center>("center")
                                          .Field<&Collider::levelGeometry>("levelGeometry")
                                          .Field<&BoxCollider::size>("size");
    return type;
}

const ComponentType& SphereCollider::StaticType() {
    static const ComponentType type = ComponentType::Of<SphereCollider>("SphereCollider")
                                          .Field<&Collider::isTrigger>("isTrigger")
                                          .Field<&Collider::center>("center")
                                          .Field<&Collider::levelGeometry>("levelGeometry")
                                          .Field<&SphereCollider::radius>("radius");
    return type;
}

const ComponentType& CapsuleCollider::StaticType() {
    static const ComponentType type = ComponentType::Of<CapsuleCollider>("CapsuleCollider")
                                          .Field<&Collider::isTrigger>("isTrigger")
                                          .Field<&Collider::center>("center")
                                          .Field<&Collider::levelGeometry>("levelGeometry")
                                          .Field<&CapsuleCollider::radius>("radius")
                                          .Field<&CapsuleCollider::height>("height")
                                          .Field<&CapsuleCollider::direction>("direction");
    return type;
}

// Of the shared Collider fields this description lists center alone; isTrigger and levelGeometry
// cannot be set through it.
const ComponentType& CharacterController::StaticType() {
    static const ComponentType type = ComponentType::Of<CharacterController>("CharacterController")
                                          .Field<&Collider::center>("center")
                                          .Field<&CharacterController::radius>("radius")
                                          .Field<&CharacterController::height>("height")
                                          .Field<&CharacterController::slopeLimit>("slopeLimit")
                                          .Field<&CharacterController::skinWidth>("skinWidth");
    return type;
}

const ComponentType& Rigidbody::StaticType() {
    static const ComponentType type = ComponentType::Of<Rigidbody>("Rigidbody")
                                          .Field<&Rigidbody::mass>("mass")
                                          .Field<&Rigidbody::drag>("drag")
                                          .Field<&Rigidbody::angularDrag>("angularDrag")
                                          .Field<&Rigidbody::useGravity>("useGravity")
                                          .Field<&Rigidbody::isKinematic>("isKinematic")
                                          .Field<&Rigidbody::freezeRotation>("freezeRotation");
    return type;
}

// ---- Collider ----------------------------------------------------------------------------------

void Collider::OnEnable() {
    // With no active world nothing happens here; a collider enabled earlier is picked up by
    // AdoptExisting when the world is constructed.
    if (PhysicsWorld* world = PhysicsWorld::Active()) world->Add(*this);
}

// Harmless for a collider that never joined: Remove returns at once when body_ is null.
void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Active()) world->Remove(*this);
}

// Walks from the collider's own object up through its parents and returns the first rigid body
// that is enabled and not destroyed. A disabled one is passed over, so the collider then belongs
// to the next one further up. Character controllers never attach, even below a rigid body.
Rigidbody* Collider::attachedRigidbody() const {
    if (shape() == Shape::Character) return nullptr;
    for (const GameObject* object = &gameObject(); object != nullptr; object = object->parent())
        if (auto* rigidbody = object->GetComponent<Rigidbody>(); rigidbody && rigidbody->enabled() && !rigidbody->isDestroyed())
            return rigidbody;
    return nullptr;
}

// The local centre is scaled per axis, then rotated, then moved. With position (5,0,0), no
// rotation, scale (2,1,1) and center (1,0,0) the result is (7,0,0).
Vector3 Collider::worldCenter() const {
    const Transform& t = gameObject().transform();
    return t.position() + t.rotation() * Vector3::Scale(center, t.lossyScale());
}

// ---- Rigidbody ---------------------------------------------------------------------------------

void Rigidbody::OnEnable() {
    // Add starts the body with the stored velocities and takes over the colliders below this
    // object.
    if (PhysicsWorld* world = PhysicsWorld::Active()) world->Add(*this);
}

// Remove copies the live velocities back into this component, so enabling it again resumes the
// motion, and hands its colliders to the next body up or leaves them without one.
void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Active()) world->Remove(*this);
}

namespace {
// Null when no world is active or this component has not joined it; callers then fall back on
// stored values or do nothing.
btRigidBody* BodyOf(const Rigidbody& rigidbody) {
    PhysicsWorld* world = PhysicsWorld::Active();
    return world != nullptr ? world->BodyOf(rigidbody) : nullptr;
}
}  // namespace

// While a body exists Bullet's value is the current one, because the solver changes it without
// touching velocity_.
Vector3 Rigidbody::velocity() const {
    const btRigidBody* body = BodyOf(*this);
    return body != nullptr ? FromBt(body->getLinearVelocity()) : velocity_;
}

// The value is stored even without a body, since PhysicsWorld::Add reads velocity_ when the
// component joins later.
void Rigidbody::SetVelocity(Vector3 value) {
    velocity_ = value;
    if (btRigidBody* body = BodyOf(*this)) {
        body->setLinearVelocity(ToBt(value));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no visible effect.
        body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = BodyOf(*this);
    return body != nullptr ? FromBt(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    angularVelocity_ = value;
    if (btRigidBody* body = BodyOf(*this)) {
        body->setAngularVelocity(ToBt(value));
        body->activate(true);
    }
}

// The Bullet body's origin is placed at the transform position and the collider shapes are offset
// from there, so their layout does not shift the centre of mass.
Vector3 Rigidbody::worldCenterOfMass() const { return gameObject().transform().position(); }

// Without a body, or on a kinematic one, the force is dropped and not kept for later. Force and
// Acceleration act over the next step, Impulse and VelocityChange at once. The two modes that
// ignore mass multiply by it first to cancel Bullet's division: a VelocityChange of 3 on mass 2
// becomes an impulse of 6, which adds 3.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = BodyOf(*this);
    if (body == nullptr || isKinematic) return;
    // Same lower limit as in ApplySettings, so the factor matches the mass Bullet divides by.
    const float m = std::max(1e-4f, mass);
    body->activate(true);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: body->applyCentralForce(ToBt(force * m)); break;
        case ForceMode::Impulse: body->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(ToBt(force * m)); break;
    }
}

// Strength falls off linearly from the centre to zero at the radius; radius 0 means no falloff and
// a negative radius no force. The upwards modifier lowers only the point the push comes from, not
// the one distance is measured from. With power 100, radius 10, modifier 3, centre (0,0,0) and
// body (4,0,0), the strength is 60, the direction (0.8,0.6,0) and the force (48,36,0).
Vector3 Rigidbody::ExplosionForce(float power, Vector3 centre, float radius, float upwardsModifier, Vector3 body) {
    const float distance = Vector3::Distance(centre, body);
    if (radius < 0 || (radius > 0 && distance > radius)) return {};
    const float strength = radius > 0 ? power * (1.0f - distance / radius) : power;
    const Vector3 from = centre - Vector3::up() * upwardsModifier;
    return (body - from).Normalized() * strength;
}

void Rigidbody::AddExplosionForce(float power, Vector3 centre, float radius, float upwardsModifier, ForceMode mode) {
    const Vector3 force = ExplosionForce(power, centre, radius, upwardsModifier, worldCenterOfMass());
    // A zero force is not passed on, because AddForce would wake a sleeping body for nothing.
    if (!(force == Vector3{})) AddForce(force, mode);
}

// ---- Collision ---------------------------------------------------------------------------------

GameObject& Collision::gameObject() const { return collider->gameObject(); }
// Goes through the collider, so for one part of a larger body this is the part's transform, not
// the rigid body's. The collider pointer must be set.
Transform& Collision::transform() const { return collider->gameObject().transform(); }
