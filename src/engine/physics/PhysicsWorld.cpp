/*
 * Mirrors the enabled colliders and rigid bodies into a Bullet world and advances it in fixed
 * steps. A solid collider under a rigid body becomes a child shape of that body's compound, while
 * triggers, characters and unattached colliders get a collision object of their own. Each step
 * pushes script changes into Bullet, simulates, writes dynamic bodies back to their transforms,
 * and then collects and delivers contacts. The last pose recorded for an object tells a script's
 * move from one the simulation made. Changing a body's set of parts rebuilds its whole compound.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/RayBroadphase.h"
#include "platform/CharacterController.h"
#include "platform/GameObject.h"

using namespace physics_detail;

namespace {
// The most recently built world; each world remembers the one before it in previous_, and its
// destructor puts that one back.
PhysicsWorld* g_world = nullptr;
constexpr float kStep = static_cast<float>(Engine::kFixedStep);
constexpr int kEverything = -1;

bool IsBelow(const GameObject& object, const GameObject& root) {
    // The walk starts at the object itself, so a root counts as below itself and its own colliders
    // are included.
    for (const GameObject* o = &object; o != nullptr; o = o->parent())
        if (o == &root) return true;
    return false;
}

// Two solid things that contacts move neither of (static colliders, kinematic bodies, the player's
// capsule) raise no event and get no response, so Bullet is not asked for their contacts at all. A
// body switched to dynamic, or a collider to trigger, rejoins the world and is paired anew.
// Nor is it asked about a trigger riding on a rigid body against that body: parts of one body never
// touch each other. A collider gets a new Bullet object whenever it changes hands.
bool RidesOn(const btCollisionObject& collider, const btCollisionObject& body) {
    // The user indices tell what the user pointers refer to, so they are checked before the cast.
    // The test works in one direction only, and the caller tries both orders.
    if (collider.getUserIndex() != kColliderObject || body.getUserIndex() != kBodyObject) return false;
    const auto* part = static_cast<const ColliderBody*>(collider.getUserPointer());
    return part->owner != nullptr && part->owner == body.getUserPointer();
}

struct SkipFixedPairs final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        const auto& x = *static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto& y = *static_cast<const btCollisionObject*>(b->m_clientObject);
        if (RidesOn(x, y) || RidesOn(y, x)) return false;
        // A trigger has no contact response, so a trigger overlapping a kinematic body or a
        // character keeps its pair and can still be reported.
        return !(x.isStaticOrKinematicObject() && y.isStaticOrKinematicObject() && x.hasContactResponse() &&
                 y.hasContactResponse());
    }
};
// It has no state, so one instance can serve each world that is built.
SkipFixedPairs g_skipFixedPairs;

// Per-second drag as Bullet's damping fraction over one fixed step.
float Damping(float drag) {
    // Bullet multiplies velocity by (1 - damping)^step, so the wanted factor for one step, 1 / (1
    // + drag * step), is raised to 1 / step first. With drag 5 and a step of 0.02 the factor is 1
    // / 1.1, about 0.909; its 50th power is about 0.0085, giving a damping of about 0.9915.
    if (drag <= 0) return 0;
    return 1.0f - std::pow(1.0f / (1.0f + drag * kStep), 1.0f / kStep);
}
}  // namespace

// The later initialisers take raw pointers to the earlier members, so the declaration order in the
// class matters: the world is built after the parts it uses and destroyed before them.
PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<RayBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        configuration_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders sleep and are refreshed by hand when they move; see PlaceStandalone.
    world_->setForceUpdateAllAabbs(false);
    // Installed before AdoptExisting adds the first object, so no pair enters the cache
    // unfiltered.
    world_->getPairCache()->setOverlapFilterCallback(&g_skipFixedPairs);
    colliders_.reserve(1024);
    bodies_.reserve(128);
    // This capacity is also the limit that AddDebugLine checks, so it sets how many lines can be
    // held at once.
    debugLines_.reserve(1024);
    changed_.reserve(64);
    previous_ = g_world;
    g_world = this;
    engine_ = Engine::Current();
    if (engine_ != nullptr) AdoptExisting(*engine_);
}

// colliders_ and bodies_ are declared after world_ and so are destroyed before it, which is why
// Bullet must let go of their objects here. The components may live on, so their back pointers are
// cleared. Going through Remove would rebuild compounds for nothing.
PhysicsWorld::~PhysicsWorld() {
    for (auto& body : colliders_) {
        if (body->object) world_->removeCollisionObject(body->object.get());
        body->collider->body_ = nullptr;
    }
    for (auto& state : bodies_) {
        world_->removeRigidBody(state->body.get());
        state->rigidbody->state_ = nullptr;
    }
    if (g_world == this) g_world = previous_;
}

PhysicsWorld* PhysicsWorld::Active() {
    // A world that belongs to another engine than the current one is not returned, even while it
    // is the latest built.
    return g_world != nullptr && g_world->engine_ == Engine::Current() ? g_world : nullptr;
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    return engine.GetOrAddSystem<PhysicsWorld>([] { return std::make_unique<PhysicsWorld>(); });
}

// Colliders switched on before the world was added join it now.
void PhysicsWorld::AdoptExisting(Engine& engine) {
    // Rigid bodies go in first, so that the collider pass finds their state_ set and puts each
    // part straight into its compound instead of placing it alone and moving it later.
    for (GameObject* object : engine.objects())
        if (object->activeInHierarchy())
            for (const auto& component : object->components())
                if (auto* rigidbody = dynamic_cast<Rigidbody*>(component.get()); rigidbody && rigidbody->enabled())
                    Add(*rigidbody);
    for (GameObject* object : engine.objects())
        if (object->activeInHierarchy())
            for (const auto& component : object->components())
                if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->enabled())
                    Add(*collider);
}

// ---- Colliders --------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider.body_ != nullptr || collider.isDestroyed()) return;
    // Held by pointer so that its address survives growth of colliders_; the component, Bullet's
    // user pointers and the owner's parts list all keep that address.
    auto owned = std::make_unique<ColliderBody>();
    ColliderBody& body = *owned;
    body.collider = &collider;
    body.handle = Handle<Collider>(&collider);
    body.id = nextId_++;
    body.lastScale = collider.gameObject().transform().lossyScale();
    body.key = ShapeKeyOf(collider);
    body.shape = MakeShape(collider, body.lastScale);
    body.shape->setUserPointer(&body);
    body.countsAsBody = collider.shape() == Collider::Shape::Character;
    collider.body_ = &body;
    colliders_.push_back(std::move(owned));

    // A character controller never joins a rigid body, even below one. If the attached body is not
    // in the world yet, its state_ is null and the collider stands alone until ReattachBelow takes
    // it in.
    Rigidbody* rigidbody = body.countsAsBody ? nullptr : collider.attachedRigidbody();
    body.owner = rigidbody != nullptr ? rigidbody->state_ : nullptr;
    // Collision flags belong to a whole Bullet object, so a trigger can't share a compound with
    // solid parts. It keeps its owner but gets its own object.
    if (body.owner != nullptr && !collider.isTrigger) {
        body.owner->parts.push_back(&body);
        RebuildBody(*body.owner);
    } else {
        PlaceStandalone(body);
    }
}

// A collider with its own Bullet object: static when nothing moves it, kinematic when it follows a
// rigid body (a trigger on one) or is a character controller.
void PhysicsWorld::PlaceStandalone(ColliderBody& body) {
    body.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *body.object;
    object.setCollisionShape(body.shape.get());
    object.setUserPointer(&body);
    object.setUserIndex(kColliderObject);
    // A trigger on a rigid body ends up kinematic, without response, always awake and open to
    // every group. A plain wall ends up static, asleep and paired with the moving group only.
    const bool moving = body.owner != nullptr || body.countsAsBody;
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (body.collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    const btTransform pose = ColliderPose(*body.collider);
    object.setWorldTransform(pose);
    const Transform& t = body.collider->gameObject().transform();
    // Recorded so that the next SyncStandalone sees no move.
    body.lastPosition = t.position();
    body.lastRotation = t.rotation();
    if (moving) {
        object.setActivationState(DISABLE_DEACTIVATION);
        world_->addCollisionObject(&object, kMovingGroup, kEverything);
    } else {
        object.setActivationState(ISLAND_SLEEPING);
        world_->addCollisionObject(&object, kStaticGroup, kMovingGroup);
    }
    world_->updateSingleAabb(&object);
}

// Detaches the collider from Bullet but leaves its ColliderBody in colliders_ for Remove to free.
// A part has to leave the owner's list before the rebuild, or it would go into the new compound
// again. With neither an object nor an owner, only the contacts and the back pointer are cleared.
void PhysicsWorld::RemoveFromWorld(ColliderBody& body) {
    contacts_.Forget(body.id);
    if (body.object) {
        world_->removeCollisionObject(body.object.get());
        body.object.reset();
    } else if (body.owner != nullptr) {
        auto& parts = body.owner->parts;
        parts.erase(std::remove(parts.begin(), parts.end(), &body), parts.end());
        RebuildBody(*body.owner);
    }
    body.collider->body_ = nullptr;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderBody* body = collider.body_;
    if (body == nullptr) return;
    RemoveFromWorld(*body);
    // Erasing frees the ColliderBody together with its shape, so it has to come after the world
    // has let go of them.
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& c) { return c.get() == body; });
    if (it != colliders_.end()) colliders_.erase(it);
}

void PhysicsWorld::SyncNow(Collider& collider) {
    // A part inside a compound has no object and is skipped. No memo is passed, so the pose is
    // read afresh from the transform.
    if (collider.body_ != nullptr && collider.body_->object) SyncStandalone(*collider.body_);
}

// ---- Rigid bodies -----------------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody& rigidbody) {
    if (rigidbody.state_ != nullptr || rigidbody.isDestroyed()) return;
    auto owned = std::make_unique<RigidBodyState>();
    RigidBodyState& state = *owned;
    state.rigidbody = &rigidbody;
    state.handle = Handle<Rigidbody>(&rigidbody);
    state.compound = std::make_unique<btCompoundShape>();
    // The empty compound only satisfies the constructor; RebuildBody below replaces it and works
    // out the real mass and inertia.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass, nullptr, state.compound.get());
    state.body = std::make_unique<btRigidBody>(info);
    state.body->setUserPointer(&state);
    state.body->setUserIndex(kBodyObject);
    // Without this flag, adding the body to the world would overwrite the gravity that
    // ApplySettings chose, and a body with useGravity off would fall.
    state.body->setFlags(state.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Transform& t = rigidbody.gameObject().transform();
    // The pose must be in place before RebuildBody, which measures the parts' offsets from it.
    state.body->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.position())));
    state.lastPosition = t.position();
    state.lastRotation = t.rotation();
    rigidbody.state_ = &state;
    bodies_.push_back(std::move(owned));
    RebuildBody(state);
    // Restores what the component holds, including the velocities saved by Remove, so a body
    // switched off and on again keeps its motion.
    state.body->setLinearVelocity(ToBt(rigidbody.velocity_));
    state.body->setAngularVelocity(ToBt(rigidbody.angularVelocity_));
    // Comes last because it compares owners with state_, which has to point at the new state by
    // then.
    ReattachBelow(rigidbody.gameObject());
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
    RigidBodyState* state = rigidbody.state_;
    if (state == nullptr) return;
    rigidbody.velocity_ = FromBt(state->body->getLinearVelocity());
    rigidbody.angularVelocity_ = FromBt(state->body->getAngularVelocity());
    world_->removeRigidBody(state->body.get());
    // Cleared before the loop, because Add reads state_ and would otherwise put the colliders back
    // into the body being removed.
    rigidbody.state_ = nullptr;
    // Its colliders stay, now moved by the next rigid body up or by nothing.
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderBody& body = *colliders_[i];
        if (body.owner != state) continue;
        Collider& collider = *body.collider;
        // With the owner still set, removing a solid part would call RebuildBody, which adds the
        // dying body to the world again.
        body.owner = nullptr;
        Remove(collider);
        Add(collider);
        // At index 0 the unsigned value wraps around, and the loop's increment brings it back to
        // 0.
        --i;  // the re-added collider went to the end; this slot now holds the next one
    }
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b.get() == state; });
    if (it != bodies_.end()) bodies_.erase(it);
}

// Colliders below a new rigid body that it now owns are taken into it.
void PhysicsWorld::ReattachBelow(GameObject& root) {
    // The count is taken up front so that colliders re-added at the end are not looked at again.
    // With A, B, C where only B moves, the list becomes A, C, B: i stays at 1 for C, and the loop
    // stops after three visits.
    const std::size_t count = colliders_.size();
    std::size_t visited = 0;
    for (std::size_t i = 0; visited < count && i < colliders_.size(); ++visited) {
        ColliderBody& body = *colliders_[i];
        Collider& collider = *body.collider;
        // A collider already owned by a nearer rigid body in between has that body's state_ as its
        // owner, so it stays where it is.
        const bool moves = !body.countsAsBody && IsBelow(collider.gameObject(), root) &&
                           collider.attachedRigidbody() != nullptr &&
                           collider.attachedRigidbody()->state_ != body.owner;
        if (!moves) {
            ++i;
            continue;
        }
        Remove(collider);
        Add(collider);
    }
}

// Builds a fresh compound from state.parts and puts the body back into the world, whether or not
// it was there before. Re-adding it also makes Bullet pair it anew under its current flags.
void PhysicsWorld::RebuildBody(RigidBodyState& state) {
    btRigidBody& body = *state.body;
    if (body.isInWorld()) world_->removeRigidBody(&body);
    auto compound = std::make_unique<btCompoundShape>();
    const btTransform bodyPose = body.getWorldTransform();
    for (std::size_t i = 0; i < state.parts.size(); ++i) {
        ColliderBody& part = *state.parts[i];
        // The child pose is the collider's world pose seen from the body: with an unrotated body
        // at (0, 1, 0) and a collider at (0, 3, 0), the child sits at (0, 2, 0).
        compound->addChildShape(bodyPose.inverse() * ColliderPose(*part.collider), part.shape.get());
        part.childIndex = static_cast<int>(i);
    }
    // The body is pointed at the new compound before the move below frees the old one.
    // ApplySettings has to follow that move, as it takes the inertia from state.compound.
    body.setCollisionShape(compound.get());
    state.compound = std::move(compound);
    ApplySettings(state);
    world_->addRigidBody(&body, kMovingGroup, kEverything);
}

void PhysicsWorld::ApplySettings(RigidBodyState& state) {
    const Rigidbody& rigidbody = *state.rigidbody;
    btRigidBody& body = *state.body;
    // These copies are what SyncBody compares with the component to notice a setting changed by a
    // script.
    state.kinematic = rigidbody.isKinematic;
    state.mass = rigidbody.mass;
    state.gravity = rigidbody.useGravity;
    state.frozen = rigidbody.freezeRotation;
    state.drag = rigidbody.drag;
    state.angularDrag = rigidbody.angularDrag;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (state.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass gives Bullet a zero inverse mass, so no force or contact can push the body.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        // The floor keeps a dynamic body dynamic, because Bullet treats a mass of zero as static.
        const float mass = std::max(1e-4f, state.mass);
        // A body without parts has no shape to measure, so it gets the inertia of a solid unit
        // cube, mass / 6 on each axis: 0.5 for a mass of 3.
        btVector3 inertia(mass / 6, mass / 6, mass / 6);
        if (state.compound->getNumChildShapes() > 0) state.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
    }
    // setMassProps changes only the local inertia; this carries it over to the world-space tensor
    // the solver uses.
    body.updateInertiaTensor();
    body.setAngularFactor(state.frozen ? 0.0f : 1.0f);
    body.setDamping(Damping(state.drag), Damping(state.angularDrag));
    // Bullet turns this acceleration into a force using the body's mass, so it comes after
    // setMassProps.
    body.setGravity(state.gravity && !state.kinematic ? world_->getGravity() : btVector3(0, 0, 0));
}

btRigidBody* PhysicsWorld::BodyOf(const Rigidbody& rigidbody) const {
    return rigidbody.state_ != nullptr ? rigidbody.state_->body.get() : nullptr;
}

Vector3 PhysicsWorld::gravity() const { return FromBt(world_->getGravity()); }

void PhysicsWorld::SetGravity(Vector3 value) {
    world_->setGravity(ToBt(value));
    // Bodies ignore the world's own gravity, so each one has to be given the new value.
    // ApplySettings also wakes dynamic bodies, so those at rest react to the change.
    for (auto& state : bodies_) ApplySettings(*state);
}

// ---- The physics phase ------------------------------------------------------------------------

void PhysicsWorld::OnPhysics(Engine& engine) {
    const int steps = engine.physicsSteps();
    for (int i = 0; i < steps; ++i) {
        SyncBeforeStep();
        // With zero substeps Bullet advances by exactly the given time, without gathering
        // leftovers or interpolating.
        world_->stepSimulation(kStep, 0);
        SyncAfterStep();
        contacts_.Collect(*dispatcher_);
        // Delivery is inside the loop, after the transforms are written, so callbacks see the
        // poses of their own step and their changes are picked up by the next step's sync.
        contacts_.Deliver(engine);
    }
}

void PhysicsWorld::SyncBeforeStep() {
    // Shapes come first because re-adding a collider can rebuild a body. The memo is cleared each
    // step because its poses hold only while the transforms stand still.
    RebuildChangedShapes();
    for (auto& state : bodies_) SyncBody(*state);
    poses_.Clear();
    // Level geometry is not followed here; after moving such a collider, SyncNow has to be called
    // for it.
    for (auto& body : colliders_)
        if (body->object && !body->collider->levelGeometry) SyncStandalone(*body, &poses_);
}

// A script that changed a collider's size, centre or trigger flag after switching it on gets the new
// volume from the next step on: the collider joins the world again.
void PhysicsWorld::RebuildChangedShapes() {
    changed_.clear();
    // Gathered first and handled afterwards, because Remove and Add reorder colliders_ while this
    // loop would still be walking it.
    for (auto& body : colliders_)
        if (!(body->key == ShapeKeyOf(*body->collider))) changed_.push_back(body->collider);
    for (Collider* collider : changed_) {
        Remove(*collider);
        Add(*collider);
    }
}

// Runs for every moving collider each step, so the pose is read in one walk up the hierarchy, with
// the ancestors' poses from `memo` while a pass over the colliders moves nothing.
void PhysicsWorld::SyncStandalone(ColliderBody& body, PoseMemo* memo) {
    const Transform& transform = body.collider->gameObject().transform();
    const WorldPose pose = memo != nullptr ? memo->Of(transform) : PoseOf(transform);
    if (pose.position == body.lastPosition && pose.rotation == body.lastRotation) return;
    body.lastPosition = pose.position;
    body.lastRotation = pose.rotation;
    if (!(pose.scale == body.lastScale)) {
        body.lastScale = pose.scale;
        auto shape = MakeShape(*body.collider, pose.scale);
        shape->setUserPointer(&body);
        // The object gets the new shape before the assignment below destroys the old one.
        body.object->setCollisionShape(shape.get());
        body.shape = std::move(shape);
    }
    body.object->setWorldTransform(ColliderPose(*body.collider, pose));
    // Static colliders are asleep and Bullet refreshes only active objects, so without this call
    // the broadphase would keep the box at the old place.
    world_->updateSingleAabb(body.object.get());
}

void PhysicsWorld::SyncBody(RigidBodyState& state) {
    const Rigidbody& rigidbody = *state.rigidbody;
    // Switching between kinematic and dynamic changes which pairs the filter lets through, so the
    // body has to leave and rejoin the world; the other settings can be applied in place.
    if (rigidbody.isKinematic != state.kinematic) RebuildBody(state);
    else if (rigidbody.mass != state.mass || rigidbody.useGravity != state.gravity ||
             rigidbody.freezeRotation != state.frozen || rigidbody.drag != state.drag ||
             rigidbody.angularDrag != state.angularDrag)
        ApplySettings(state);
    // Read before the step, because solving contacts changes it.
    state.velocityBefore = FromBt(state.body->getLinearVelocity());
    const Transform& t = rigidbody.gameObject().transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (position == state.lastPosition && rotation == state.lastRotation) return;
    // A script moved the body (kinematic bodies are always moved so).
    state.lastPosition = position;
    state.lastRotation = rotation;
    const btTransform pose(ToBt(rotation), ToBt(position));
    state.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation pose and
    // its world pose, so setting both makes the move a jump without velocity.
    state.body->setInterpolationWorldTransform(pose);
    // A sleeping body would otherwise hang at its new place without falling.
    state.body->activate(true);
    world_->updateSingleAabb(state.body.get());
}

void PhysicsWorld::SyncAfterStep() {
    for (auto& state : bodies_) {
        // A kinematic body's transform is the source of its pose, so it is never overwritten.
        if (state->kinematic) continue;
        Transform& t = state->rigidbody->gameObject().transform();
        const btTransform& pose = state->body->getWorldTransform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        // Read back from the transform rather than from Bullet, so that the exact comparison in
        // SyncBody sees the same values unless a script moved the object.
        state->lastPosition = t.position();
        state->lastRotation = t.rotation();
    }
}

// ---- Debug lines ------------------------------------------------------------------------------

void PhysicsWorld::AddDebugLine(Vector3 start, Vector3 end, Color color, float duration) {
    if (debugLines_.size() == debugLines_.capacity()) return;  // a full buffer drops lines, never grows
    const double now = engine_ != nullptr ? engine_->gameTime() : 0.0;
    // A negative duration counts as zero. At game time 10 a duration of 2 gives 12, and the line
    // goes at the first end of frame whose time is 12 or later; with duration 0 it lasts until the
    // end of the current frame.
    debugLines_.push_back({start, end, color, now + std::max(0.0f, duration)});
}

void PhysicsWorld::OnEndOfFrame(Engine& engine) {
    const double now = engine.gameTime();
    debugLines_.erase(std::remove_if(debugLines_.begin(), debugLines_.end(),
                                     [now](const DebugLine& line) { return line.until <= now; }),
                      debugLines_.end());
}
