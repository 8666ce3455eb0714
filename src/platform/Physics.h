#pragma once
// Physics queries scripts make: rays against the colliders that are switched on, and world settings.
#include <limits>

#include "platform/LayerMask.h"
#include "platform/Vector3.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
    // The hit collider's rigid body, if it has one.
    Rigidbody* rigidbody = nullptr;
    // The object of the rigid body that owns the hit collider, or else the collider's own object.
    GameObject* gameObject = nullptr;
    Transform& transform() const;
};

// Whether a query sees trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

namespace Physics {
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
inline constexpr int AllLayers = ~0;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The nearest collider on a layer of `layerMask` that the ray meets within `maxDistance`. A collider
// that contains `origin` is not hit. Colliders are where the last physics step found them (a character
// controller where its last Move left it).
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
             LayerMask layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
             LayerMask layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Rays hit triggers unless this is switched off (true by default).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
Vector3 gravity();
void SetGravity(Vector3 value);
}  // namespace Physics
