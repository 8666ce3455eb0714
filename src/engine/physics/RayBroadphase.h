#pragma once
// Bullet's dynamic-tree broadphase with a ray tree of its own over the fixed set (what has not moved
// for two steps: level geometry, sleeping bodies). Bullet grows that set's tree by insertion, and level
// geometry comes in spatial order (rows of walls), which makes the tree close to a list: a short ray
// then walked a node per wall of the level. The ray tree is built top-down, so a ray costs what it
// passes near. Bullet's own trees, pairs and sweeps are left as they are; only WalkRay uses it.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace physics_detail {

// What a ray walk reports to: the dynamic set's proxies in Bullet's own order (process), then the fixed
// set's that Bullet's box test lets through, in the ray tree's order (processFixed); VisitedAfter
// tells which of two fixed leaves Bullet would have reported later.
class RayWalker : public btBroadphaseRayCallback {
public:
    virtual void processFixed(const btDbvtProxy& proxy) = 0;
};

class RayBroadphase : public btDbvtBroadphase {
public:
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    // Visits the same proxies btDbvtBroadphase::rayTest would, for a walker set up as its callback.
    void WalkRay(const btVector3& from, const btVector3& to, RayWalker& walker);

    // Whether rayTest would reach fixed-set leaf `a` after leaf `b`: how ties between equally near
    // hits keep Bullet's answer.
    static bool VisitedAfter(const btDbvtNode* a, const btDbvtNode* b);

private:
    struct Item {
        btScalar lo[3], hi[3];
        const btDbvtProxy* proxy;
    };
    // Four boxes side by side, tested together: each an item (child -1 - index) or a node's whole
    // subtree (child = that node). Unused lanes hold an inside-out box no ray crosses.
    struct Node {
        btScalar lo[3][4], hi[3][4];
        std::int32_t child[4];
    };

    void Rebuild();
    std::int32_t Build(std::int32_t begin, std::int32_t end);
    std::int32_t Split(std::int32_t begin, std::int32_t end);
    void WalkFixed(const btVector3& from, RayWalker& walker) const;

    std::vector<Item> items_;
    std::vector<Node> nodes_;
    bool stale_ = true;
};

}  // namespace physics_detail
