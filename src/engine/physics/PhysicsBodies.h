#pragma once
// What the physics world keeps for each collider and rigid body it simulates (Bullet objects inside).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Collider.h"
#include "platform/Handle.h"
#include "platform/Quaternion.h"
#include "platform/Rigidbody.h"
#include "platform/Vector3.h"

namespace physics_detail {

// Broadphase groups: colliders without a rigid body never pair with each other, so a level of static
// boxes costs nothing per step; everything that moves pairs with everything.
enum Group : int { kStaticGroup = 1 << 6, kMovingGroup = 1 << 7 };
// Stored in btCollisionObject's user index, to tell what its user pointer is.
enum Owner : int { kColliderObject = 1, kBodyObject = 2 };

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct RigidBodyState;

// The collider fields a Bullet shape was built from; scripts may change them while it is switched on.
struct ShapeKey {
    bool trigger = false;
    Vector3 center{}, dimensions{};
    int direction = 0;
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderBody {
    Collider* collider = nullptr;
    Handle<Collider> handle;
    std::uint32_t id = 0;  // registration order: keeps contact events deterministic
    std::unique_ptr<btCollisionShape> shape;
    // Its own collision object, unless it is a solid part of a rigid body's compound shape.
    std::unique_ptr<btCollisionObject> object;
    RigidBodyState* owner = nullptr;
    int childIndex = -1;
    bool countsAsBody = false;  // a character controller touches triggers like a kinematic body
    Vector3 lastPosition{};
    Quaternion lastRotation{};
    Vector3 lastScale{};
    ShapeKey key;
};

struct RigidBodyState {
    Rigidbody* rigidbody = nullptr;
    Handle<Rigidbody> handle;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderBody*> parts;
    // What the body was built with, to notice script changes.
    bool kinematic = false;
    float mass = 1;
    bool gravity = true;
    bool frozen = false;
    float drag = 0, angularDrag = 0;
    // Where the world last put the transform; a different value means a script moved it.
    Vector3 lastPosition{};
    Quaternion lastRotation{};
    // Velocity going into the current step: contacts report how fast bodies met, not the solver's result.
    Vector3 velocityBefore{};
};

}  // namespace physics_detail
