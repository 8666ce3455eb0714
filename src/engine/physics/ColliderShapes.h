#pragma once
// Bullet shapes for the engine's colliders, sized by the object's scale, and where they sit.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/physics/PhysicsBodies.h"
#include "platform/Collider.h"
#include "platform/Transform.h"

namespace physics_detail {
ShapeKey ShapeKeyOf(const Collider& collider);
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, Vector3 scale);
// Where the collider's volume sits in the world: its object's pose moved by its scaled centre.
btTransform ColliderPose(const Collider& collider);
}  // namespace physics_detail
