// The static physics and debug-drawing calls scripts make, backed by the running engine's world.
// Without one, rays hit nothing and lines go nowhere.
#include "engine/physics/PhysicsWorld.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace {
// Needs a world because UseGlobal takes the answer from its flag.
bool HitsTriggers(const PhysicsWorld& world, QueryTriggerInteraction triggers) {
    if (triggers == QueryTriggerInteraction::UseGlobal) return world.queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}
// Serves gravity calls made while no world is active; a world keeps its own value, set in its
// constructor.
Vector3 g_gravityWithoutWorld{0, -9.81f, 0};
}  // namespace

// Valid only after a successful raycast, which fills gameObject with the rigid body's object if
// there is one.
Transform& RaycastHit::transform() const { return gameObject->transform(); }

namespace Physics {
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
    // The null test has to come first, since the arguments of the call already dereference the
    // world. On a miss hit is left unchanged.
    const PhysicsWorld* world = PhysicsWorld::Active();
    return world != nullptr &&
           world->Raycast(origin, direction, maxDistance, layerMask.value, HitsTriggers(*world, triggers), &hit);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
    const PhysicsWorld* world = PhysicsWorld::Active();
    return world != nullptr &&
           world->Raycast(origin, direction, maxDistance, layerMask.value, HitsTriggers(*world, triggers), nullptr);
}

// Reports true when no world is active.
bool queriesHitTriggers() {
    const PhysicsWorld* world = PhysicsWorld::Active();
    return world == nullptr || world->queriesHitTriggers;
}

// Without an active world the setting is dropped, not remembered.
void SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* world = PhysicsWorld::Active()) world->queriesHitTriggers = hit;
}

Vector3 gravity() {
    const PhysicsWorld* world = PhysicsWorld::Active();
    return world != nullptr ? world->gravity() : g_gravityWithoutWorld;
}

void SetGravity(Vector3 value) {
    if (PhysicsWorld* world = PhysicsWorld::Active()) world->SetGravity(value);
    else g_gravityWithoutWorld = value;
}
}  // namespace Physics

namespace Debug {
void DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
    if (PhysicsWorld* world = PhysicsWorld::Active()) world->AddDebugLine(start, end, color, duration);
}

// The direction is not normalised: its length is the length of the line drawn.
void DrawRay(Vector3 start, Vector3 direction, Color color, float duration) {
    DrawLine(start, start + direction, color, duration);
}
}  // namespace Debug
