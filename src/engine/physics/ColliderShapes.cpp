/*
 * Builds Bullet shapes from collider fields and object scale, and works out their world
 * transforms. MakeShape bakes the scale into a shape centred on its own origin, so the collider's
 * centre offset is applied separately, in ColliderPose. ShapeKeyOf records the fields that went
 * into a shape for later comparison, and PoseMemo saves repeated walks up shared parents.
 */
#include "engine/physics/ColliderShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBodies.h"
#include "platform/CharacterController.h"
#include "platform/GameObject.h"

namespace physics_detail {
namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

std::unique_ptr<btCollisionShape> MakeBox(const BoxCollider& box, Vector3 scale) {
    const Vector3 half = Vector3::Scale(Abs(box.size), scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps its margin inside the box; thin boxes (floors, panels) need a thinner one.
    const float thinnest = std::min(half.x, std::min(half.y, half.z));
    // A quarter of the thinnest half extent, held between 0.0005 and 0.04. A panel 0.1 thick has a
    // half extent of 0.05 and gets 0.0125; a box 1 thick reaches the cap.
    shape->setMargin(std::max(0.0005f, std::min(0.04f, thinnest * 0.25f)));
    return shape;
}

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int direction, Vector3 scale) {
    // The radius follows the larger scale of the two axes across the capsule.
    const float across = direction == 0 ? std::max(scale.y, scale.z)
                         : direction == 1 ? std::max(scale.x, scale.z)
                                          : std::max(scale.x, scale.y);
    const float r = std::max(0.001f, radius * across);
    // Bullet wants the length between the caps, not the full height: radius 0.5 and height 2 leave
    // 1. A height below the diameter leaves 0, which is a sphere.
    const float cylinder = std::max(0.0f, height * Axis(scale, direction) - 2 * r);
    if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}
}  // namespace

WorldPose PoseMemo::Of(const Transform& transform) {
    const Transform* parent = transform.parent();
    if (parent == nullptr) return {transform.localPosition(), transform.localRotation(), transform.localScale()};
    for (std::size_t i = 0; i < count_; ++i)
        if (entries_[i].transform == parent) return transform.Below(entries_[i].pose);
    const WorldPose up = Of(*parent);
    // Only ancestors are stored, not the transform asked for. Once the array is full the poses are
    // still right, just worked out again. Clear must be called before reuse after anything has
    // moved.
    if (count_ < entries_.size()) entries_[count_++] = {parent, up};
    return transform.Below(up);
}

ShapeKey ShapeKeyOf(const Collider& collider) {
    // Scale is not part of the key, so a change of scale has to be noticed separately.
    ShapeKey key{collider.isTrigger, collider.center, {}, 0};
    switch (collider.shape()) {
        case Collider::Shape::Character: {
            const auto& controller = static_cast<const CharacterController&>(collider);
            key.dimensions = {controller.radius, controller.height, 0};
            break;
        }
        case Collider::Shape::Box: key.dimensions = static_cast<const BoxCollider&>(collider).size; break;
        case Collider::Shape::Sphere: key.dimensions = {static_cast<const SphereCollider&>(collider).radius, 0, 0}; break;
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            key.dimensions = {capsule.radius, capsule.height, 0};
            key.direction = capsule.direction;
            break;
        }
    }
    return key;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, Vector3 scale) {
    scale = Abs(scale);
    switch (collider.shape()) {
        case Collider::Shape::Character: {
            const auto& controller = static_cast<const CharacterController&>(collider);
            return MakeCapsule(controller.radius, controller.height, 1, scale);
        }
        case Collider::Shape::Box: return MakeBox(static_cast<const BoxCollider&>(collider), scale);
        case Collider::Shape::Sphere: {
            const float s = std::max(scale.x, std::max(scale.y, scale.z));
            return std::make_unique<btSphereShape>(std::max(0.001f, static_cast<const SphereCollider&>(collider).radius * s));
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            // MakeCapsule would measure an out-of-range direction along z but build the capsule
            // along y.
            return MakeCapsule(capsule.radius, capsule.height, std::clamp(capsule.direction, 0, 2), scale);
        }
    }
    return nullptr;
}

btTransform ColliderPose(const Collider& collider) { return ColliderPose(collider, PoseOf(collider.gameObject().transform())); }

btTransform ColliderPose(const Collider& collider, const WorldPose& pose) {
    // The centre is scaled first and then rotated: (0, 1, 0) at scale 2 sits 2 units along the
    // object's own up axis.
    const Vector3 origin = pose.position + pose.rotation * Vector3::Scale(collider.center, pose.scale);
    return btTransform(ToBt(pose.rotation), ToBt(origin));
}

}  // namespace physics_detail
