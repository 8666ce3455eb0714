#pragma once
// Bullet shapes for the engine's colliders, sized by the object's scale, and where they sit.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstddef>
#include <memory>

#include "engine/physics/PhysicsBodies.h"
#include "platform/Collider.h"
#include "platform/Transform.h"

namespace physics_detail {
using WorldPose = Transform::Pose;
inline WorldPose PoseOf(const Transform& transform) { return transform.worldPose(); }

// The same poses, with the ancestors' kept while nothing moves (one sync pass over the colliders):
// the colliders of a level share the objects above them, which are then walked once per pass.
class PoseMemo {
public:
    WorldPose Of(const Transform& transform);
    void Clear() { count_ = 0; }

private:
    struct Entry {
        const Transform* transform;
        WorldPose pose;
    };
    std::array<Entry, 16> entries_{};
    std::size_t count_ = 0;
};

ShapeKey ShapeKeyOf(const Collider& collider);
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, Vector3 scale);
// Where the collider's volume sits in the world: its object's pose moved by its scaled centre.
btTransform ColliderPose(const Collider& collider);
btTransform ColliderPose(const Collider& collider, const WorldPose& pose);
}  // namespace physics_detail
