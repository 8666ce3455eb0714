#pragma once
// Bullet shapes for the engine's colliders, sized by the object's scale, and the point-inside tests
// that keep a ray from hitting the collider it starts in.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "platform/Collider.h"
#include "platform/Transform.h"

namespace physics_detail {
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, Vector3 scale);
// Where the collider's volume sits in the world: its object's pose moved by its scaled centre.
btTransform ColliderPose(const Collider& collider);
// `local` is in the shape's own space.
bool ShapeContains(const btCollisionShape& shape, const btVector3& local);
}  // namespace physics_detail
