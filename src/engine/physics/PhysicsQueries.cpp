// Rays and capsule sweeps against the colliders in the physics world.
#include <cmath>

#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/CharacterController.h"
#include "platform/GameObject.h"

using namespace physics_detail;

namespace {
constexpr float kLongestRay = 1e5f;  // keeps an "infinite" ray within Bullet's float range

ColliderBody* Part(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
    if (object->getUserIndex() == kColliderObject) return static_cast<ColliderBody*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject || info == nullptr) return nullptr;
    const auto* state = static_cast<const RigidBodyState*>(object->getUserPointer());
    const int child = info->m_triangleIndex;
    if (child < 0 || child >= state->compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderBody*>(state->compound->getChildShape(child)->getUserPointer());
}

btTransform PoseOf(const ColliderBody& body) {
    if (body.object) return body.object->getWorldTransform();
    return body.owner->body->getWorldTransform() * body.owner->compound->getChildTransform(body.childIndex);
}

class NearestRay : public btCollisionWorld::RayResultCallback {
public:
    NearestRay(const btVector3& from, int layerMask, bool hitTriggers)
        : from_(from), layerMask_(layerMask), hitTriggers_(hitTriggers) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == kBodyObject) return true;  // its parts are checked one by one
        const ColliderBody* body = Part(object, nullptr);
        return body != nullptr && Accepts(*body);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        ColliderBody* body = Part(result.m_collisionObject, result.m_localShapeInfo);
        if (body == nullptr || !Accepts(*body) || result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        if (ShapeContains(*body->shape, PoseOf(*body).invXform(from_))) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        nearest = body;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    ColliderBody* nearest = nullptr;
    btVector3 normal{0, 0, 0};

private:
    bool Accepts(const ColliderBody& body) const {
        const Collider& collider = *body.collider;
        if (collider.isTrigger && !hitTriggers_) return false;
        const int layer = collider.gameObject().layer();
        return layer >= 0 && layer < 32 && (layerMask_ & (1 << layer)) != 0;
    }
    btVector3 from_;
    int layerMask_;
    bool hitTriggers_;
};

class CapsuleSweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    CapsuleSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), self_(self) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self_) return false;
        if (object->getUserIndex() == kBodyObject) return true;  // compounds hold solid parts only
        const ColliderBody* body = Part(object, nullptr);
        return body != nullptr && !body->collider->isTrigger;
    }

private:
    const btCollisionObject* self_;
};
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                           RaycastHit* hit) const {
    const float length = direction.Magnitude();
    if (length < 1e-6f || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * reach);
    NearestRay ray(from, layerMask, hitTriggers);
    world_->rayTest(from, to, ray);
    if (ray.nearest == nullptr) return false;
    if (hit != nullptr) {
        Collider& collider = *ray.nearest->collider;
        hit->collider = &collider;
        hit->distance = ray.m_closestHitFraction * reach;
        hit->point = FromBt(from.lerp(to, ray.m_closestHitFraction));
        hit->normal = FromBt(ray.normal).Normalized();
        hit->rigidbody = ray.nearest->owner != nullptr ? ray.nearest->owner->rigidbody : nullptr;
        hit->gameObject = hit->rigidbody != nullptr ? &hit->rigidbody->gameObject() : &collider.gameObject();
    }
    return true;
}

bool PhysicsWorld::SweepCapsule(const CharacterController& self, Vector3 from, Vector3 motion, float& fraction,
                                Vector3& normal) const {
    const ColliderBody* body = self.body_;
    if (body == nullptr || !body->object || motion.SqrMagnitude() < 1e-12f) return false;
    const btVector3 start = ToBt(from);
    const btVector3 end = ToBt(from + motion);
    CapsuleSweep sweep(start, end, body->object.get());
    const auto& shape = static_cast<const btConvexShape&>(*body->shape);
    world_->convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), start),
                            btTransform(btQuaternion::getIdentity(), end), sweep);
    if (!sweep.hasHit()) return false;
    fraction = sweep.m_closestHitFraction;
    normal = FromBt(sweep.m_hitNormalWorld).Normalized();
    return true;
}
