// Rays and capsule sweeps against the colliders in the physics world.
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayBroadphase.h"
#include "engine/physics/RayShapes.h"
#include "platform/CharacterController.h"
#include "platform/GameObject.h"

using namespace physics_detail;

namespace {
constexpr float kLongestRay = 1e5f;  // keeps an "infinite" ray within Bullet's float range

// Compounds carry a RigidBodyState in their user pointer, so the index has to be checked before
// the cast; for such an object the result is nullptr.
ColliderBody* Standalone(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderObject ? static_cast<ColliderBody*>(object->getUserPointer()) : nullptr;
}

// A solid part of a rigid body has no Bullet object, so its pose is the body's pose times its
// child transform. That relies on childIndex matching the compound's child order, which
// RebuildBody renumbers. Either body.object or body.owner must be set.
btTransform PoseOf(const ColliderBody& body) {
    if (body.object) return body.object->getWorldTransform();
    return body.owner->body->getWorldTransform() * body.owner->compound->getChildTransform(body.childIndex);
}

// Walks the broadphase along the ray and tests each collider it meets exactly, keeping the nearest.
// Of equally near hits the one Bullet's own walk would have met last wins, whatever order the fixed
// set's ray tree reports them in.
class NearestRay : public RayWalker {
public:
    NearestRay(const btVector3& from, const btVector3& to, int layerMask, bool hitTriggers)
        : from_(from), delta_(to - from), layerMask_(layerMask), hitTriggers_(hitTriggers) {
        const btVector3 direction = delta_.normalized();
        // A zero component gets a huge finite inverse instead of a division by zero. For a delta
        // of (0, 0, -5) the direction is (0, 0, -1), only the z sign is 1, and m_lambda_max
        // becomes 5, the ray's length.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(delta_);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        Visit(*proxy, nullptr);
        return true;
    }
    void processFixed(const btDbvtProxy& proxy) override { Visit(proxy, proxy.leaf); }

    ColliderBody* nearest = nullptr;
    // Starting at the ray's end makes Test drop farther hits; one at exactly 1 still counts, since
    // nearestLeaf_ is null then.
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};

private:
    // `leaf` is the fixed-set leaf the proxy came from, or nullptr for the dynamic set, walked first.
    void Visit(const btBroadphaseProxy& proxy, const btDbvtNode* leaf) {
        const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (object->getUserIndex() == kColliderObject) {
            Test(*static_cast<ColliderBody*>(object->getUserPointer()), leaf);
        } else if (object->getUserIndex() == kBodyObject) {
            // A compound is a single proxy for several colliders, so its parts are tested one by
            // one and the hit can name the collider.
            for (ColliderBody* part : static_cast<const RigidBodyState*>(object->getUserPointer())->parts)
                Test(*part, leaf);
        }
    }
    void Test(ColliderBody& body, const btDbvtNode* leaf) {
        if (!Accepts(body)) return;
        const btTransform pose = PoseOf(body);
        // The ray is moved into the shape's space. The transposed basis undoes the rotation, and
        // the delta keeps its full length, so t is a fraction of the whole ray and can be compared
        // between colliders.
        const btVector3 o = pose.invXform(from_);
        const btVector3 d = pose.getBasis().transpose() * delta_;
        btScalar t;
        btVector3 localNormal;
        if (!RayEnters(*body.shape, o, d, t, localNormal) || t > fraction) return;
        if (t == fraction && !ComesAfterNearest(leaf)) return;
        fraction = t;
        nearest = &body;
        nearestLeaf_ = leaf;
        normal = pose.getBasis() * localNormal;
    }
    // Bullet's walk meets the dynamic set in order and before the fixed set, and a body's parts in order.
    bool ComesAfterNearest(const btDbvtNode* leaf) const {
        // A null nearestLeaf_ means there is no hit yet or one from the dynamic set, which is
        // walked first, so the newcomer is later. Equal leaves are parts of one body, tested in
        // order.
        if (leaf == nullptr || nearestLeaf_ == nullptr || leaf == nearestLeaf_) return true;
        return RayBroadphase::VisitedAfter(leaf, nearestLeaf_);
    }
    bool Accepts(const ColliderBody& body) const {
        const Collider& collider = *body.collider;
        if (collider.isTrigger && !hitTriggers_) return false;
        // The layer is the collider's own object's, not its rigid body's. The range test comes
        // before the shift, which is undefined for a negative or too large count. Layer 3 needs
        // bit value 8 in the mask.
        const int layer = collider.gameObject().layer();
        return layer >= 0 && layer < 32 && (layerMask_ & (1 << layer)) != 0;
    }
    btVector3 from_, delta_;
    int layerMask_;
    bool hitTriggers_;
    const btDbvtNode* nearestLeaf_ = nullptr;
};

class CapsuleSweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    CapsuleSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), self_(self) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    // The character's own object must be left out, or the sweep would meet the capsule it starts
    // in. Standalone triggers don't block movement either.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self_) return false;
        if (object->getUserIndex() == kBodyObject) return true;  // compounds hold solid parts only
        const ColliderBody* body = Standalone(object);
        return body != nullptr && !body->collider->isTrigger;
    }

private:
    const btCollisionObject* self_;
};
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                           RaycastHit* hit) const {
    const float length = direction.Magnitude();
    // The negated comparisons also turn away NaN, which fails every ordering test. An infinite
    // maxDistance passes and is cut to kLongestRay below.
    if (!(length >= 1e-6f) || !(maxDistance > 0) || !std::isfinite(length)) return false;
    const float reach = std::min(maxDistance, kLongestRay);
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    const btVector3 from = ToBt(origin);
    // Dividing by the length makes the reach independent of the direction's size: direction (0, 0,
    // 2) with maxDistance 10 ends 10 units away, and a fraction of 0.25 is then a distance of 2.5.
    const btVector3 to = ToBt(origin + direction / length * reach);
    NearestRay ray(from, to, layerMask, hitTriggers);
    // PhysicsWorld makes its broadphase a RayBroadphase.
    static_cast<RayBroadphase&>(*broadphase_).WalkRay(from, to, ray);
    if (ray.nearest == nullptr) return false;
    if (hit != nullptr) {
        Collider& collider = *ray.nearest->collider;
        hit->collider = &collider;
        hit->distance = ray.fraction * reach;
        hit->point = FromBt(from.lerp(to, ray.fraction));
        hit->normal = FromBt(ray.normal).Normalized();
        // A trigger riding on a rigid body has an owner too, so it also reports that body, and
        // gameObject is then the body's object rather than the collider's.
        hit->rigidbody = ray.nearest->owner != nullptr ? ray.nearest->owner->rigidbody : nullptr;
        hit->gameObject = hit->rigidbody != nullptr ? &hit->rigidbody->gameObject() : &collider.gameObject();
    }
    return true;
}

// Writes `fraction` and `normal` only on a hit. False means either that nothing was met or that no
// sweep ran, because the character is not in the world or the motion is shorter than about 1e-6.
bool PhysicsWorld::SweepCapsule(const CharacterController& self, Vector3 from, Vector3 motion, float& fraction,
                                Vector3& normal) const {
    const ColliderBody* body = self.body_;
    if (body == nullptr || !body->object || motion.SqrMagnitude() < 1e-12f) return false;
    const btVector3 start = ToBt(from);
    const btVector3 end = ToBt(from + motion);
    CapsuleSweep sweep(start, end, body->object.get());
    const auto& shape = static_cast<const btConvexShape&>(*body->shape);
    // Both ends use the identity rotation, so the capsule stays upright however the character's
    // transform is turned.
    world_->convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), start),
                            btTransform(btQuaternion::getIdentity(), end), sweep);
    if (!sweep.hasHit()) return false;
    fraction = sweep.m_closestHitFraction;
    normal = FromBt(sweep.m_hitNormalWorld).Normalized();
    return true;
}
