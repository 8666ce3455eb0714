/*
 * Converts between the local values a transform stores and world space by recursing up the parents
 * on every call. Nothing is cached, so a moved parent shows in its children's next read. The
 * setters convert back against the parent's pose at that moment, so a parent has to be placed
 * before its children. World scale is a per-axis product, which cannot express the skew of a
 * rotated child under an uneven scale.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Transform::Pose Transform::worldPose() const {
    const Transform* p = parent();
    if (p == nullptr) return {localPosition_, localRotation_, localScale_};
    return Below(p->worldPose());
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    if (p == nullptr) return localPosition_;
    return p->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation_ = p ? (Quaternion::Inverse(p->rotation()) * world).Normalized() : world.Normalized();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Pose pose = worldPose();
    return pose.position + pose.rotation * Vector3::Scale(pose.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Pose pose = worldPose();
    const Vector3 scale = pose.scale;
    // Undoes TransformPoint in reverse order: translation first, then rotation, then scale.
    const Vector3 unrotated = Quaternion::Inverse(pose.rotation) * (world - pose.position);
    // An axis scaled to zero has no inverse, so its coordinate becomes 0 instead of infinity or
    // NaN: an unrotated offset (4, 3, 5) under scale (2, 0, 1) gives (2, 0, 5).
    auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safe(unrotated.x, scale.x), safe(unrotated.y, scale.y), safe(unrotated.z, scale.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    const Vector3 direction = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform::Pose Transform::LookAt(const Pose& now, Vector3 worldTarget, Vector3 worldUp) {
    const Vector3 direction = worldTarget - now.position;
    if (direction.SqrMagnitude() < 1e-12f) return now;
    const Quaternion world = Quaternion::LookRotation(direction, worldUp);
    const Transform* p = parent();
    if (p == nullptr) {
        localRotation_ = world.Normalized();
        return {now.position, localRotation_, now.scale};
    }
    // The parent's rotation serves both the new local rotation and the world rotation read back.
    const Quaternion up = p->rotation();
    localRotation_ = (Quaternion::Inverse(up) * world).Normalized();
    return {now.position, (up * localRotation_).Normalized(), now.scale};
}
