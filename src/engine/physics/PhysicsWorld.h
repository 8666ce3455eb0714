#pragma once
// The physics phase on Bullet: keeps a Bullet world in step with the colliders and rigid bodies that are
// switched on, runs the frame's fixed 0.02 s steps, writes dynamic bodies back to their transforms,
// delivers trigger and collision callbacks, answers rays, and collects debug lines for the renderer.
// Add it to the engine with engine.AddSystem(std::make_unique<PhysicsWorld>()).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBodies.h"
#include "platform/Color.h"
#include "platform/Physics.h"

class Engine;
class CharacterController;

struct DebugLine {
    Vector3 start, end;
    Color color;
    double until;  // game time after which the line goes
};

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine, or nullptr.
    static PhysicsWorld* Active();
    // `engine`'s world, added on first use. Add it before the first scene loads: colliders switched on
    // while there is none are not simulated.
    static PhysicsWorld& Of(Engine& engine);

    void OnPhysics(Engine& engine) override;
    void OnEndOfFrame(Engine& engine) override;

    // Components call these when they are switched on and off.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                 RaycastHit* hit) const;
    // Sweeps a character's capsule: the fraction of `motion` free of solid colliders, and the normal met.
    bool SweepCapsule(const CharacterController& self, Vector3 from, Vector3 motion, float& fraction,
                      Vector3& normal) const;
    // Moves a collider's own Bullet object to where its transform now is.
    void SyncNow(Collider& collider);

    // Rigid body access for the Rigidbody component.
    btRigidBody* BodyOf(const Rigidbody& rigidbody) const;

    bool queriesHitTriggers = true;
    Vector3 gravity() const;
    void SetGravity(Vector3 value);

    void AddDebugLine(Vector3 start, Vector3 end, Color color, float duration);
    const std::vector<DebugLine>& debugLines() const { return debugLines_; }

    std::size_t colliderCount() const { return colliders_.size(); }

private:
    using ColliderBody = physics_detail::ColliderBody;
    using RigidBodyState = physics_detail::RigidBodyState;

    void AdoptExisting(Engine& engine);
    void PlaceStandalone(ColliderBody& body);
    void RebuildBody(RigidBodyState& state);
    void ApplySettings(RigidBodyState& state);
    void ReattachBelow(GameObject& root);
    void SyncBeforeStep();
    void RebuildChangedShapes();
    void SyncAfterStep();
    void SyncStandalone(ColliderBody& body, physics_detail::PoseMemo* memo = nullptr);
    void SyncBody(RigidBodyState& state);
    void RemoveFromWorld(ColliderBody& body);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderBody>> colliders_;
    std::vector<std::unique_ptr<RigidBodyState>> bodies_;
    std::vector<Collider*> changed_;
    physics_detail::PoseMemo poses_;
    std::uint32_t nextId_ = 1;
    ContactTracker contacts_;
    std::vector<DebugLine> debugLines_;

    Engine* engine_ = nullptr;
    PhysicsWorld* previous_ = nullptr;
};
