#pragma once
// Position, rotation and scale of a scene object, local to its parent.
#include "platform/Quaternion.h"
#include "platform/Vector3.h"

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    // Null for a root object, whose local values are then its world values.
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    // Normalized on the way in because Inverse and vector rotation rely on unit length.
    void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    // Each axis read back in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    // Angles may read back as a different triple for the same rotation: (100, 0, 0) returns as
    // about (80, 180, 180).
    void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    // `delta` is along world axes, whatever way the object faces.
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    // The new turn is multiplied on the right, so it happens about the object's own axes rather
    // than its parent's.
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // World position, rotation and scale from one walk up the parents. Each of position(),
    // rotation() and lossyScale() alone would walk them again, and a deep object's position walked
    // its parents' over and over; the arithmetic is the same, so the values are too.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    Pose worldPose() const;
    // LookAt for a caller that has this transform's world pose already (`now`, from worldPose()):
    // gives the pose after the turn without walking the parents for it again. Same arithmetic as
    // LookAt, then position() and rotation().
    Pose LookAt(const Pose& now, Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    // The pose of an object under one whose pose is `up`.
    Pose Below(const Pose& up) const {
        return {up.position + up.rotation * Vector3::Scale(up.scale, localPosition_),
                (up.rotation * localRotation_).Normalized(), Vector3::Scale(up.scale, localScale_)};
    }

private:
    friend class TweenSystem;  // finds where the tweened fields sit, to fetch them ahead
    // A reference, so the owner must outlive this transform and cannot be exchanged for another.
    GameObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
};
