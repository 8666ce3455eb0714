#include "engine/physics/RayBroadphase.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace physics_detail {
namespace {
// Each node quarters its items and stacks at most four children, so 64 entries hold any level.
constexpr int kStackSize = 64;

constexpr btScalar kNoBox = 1e30f;
// Four lanes of a node side by side, for the vector unit.
using Lanes = btScalar __attribute__((vector_size(4 * sizeof(btScalar))));

// Which of a node's four lanes the ray crosses, one bit each. The test is Bullet's slab test (btRayAabb2,
// as its tree walk applies it to a ray without box extents) without its early outs: each slab's entry
// is at most its exit and no value is NaN (a ray's inverse direction is finite unless a component is
// below 3e-39), so its chain of comparisons is the same as "the latest entry is at most the earliest
// exit, starts before the ray's end and ends after its start". Lanes of items thus pass exactly when
// Bullet's walk would report them, and lanes of subtrees, whose boxes hold their items' boxes,
// whenever one of those items would.
template <class Node>
unsigned Crossed(const Node& node, const btVector3& from, const RayWalker& walker) {
    Lanes entry{}, exit{};
    for (int k = 0; k < 3; ++k) {
        const bool back = walker.m_signs[k] != 0;
        Lanes in, out;
        std::memcpy(&in, back ? node.hi[k] : node.lo[k], sizeof in);
        std::memcpy(&out, back ? node.lo[k] : node.hi[k], sizeof out);
        const btScalar start = from[k], inverse = walker.m_rayDirectionInverse[k];
        const Lanes enters = (in - start) * inverse, leaves = (out - start) * inverse;
        entry = k == 0 ? enters : (enters > entry ? enters : entry);
        exit = k == 0 ? leaves : (leaves < exit ? leaves : exit);
    }
    const auto crossed = (entry <= exit) & (entry < walker.m_lambda_max) & (exit > btScalar(0));
    unsigned lanes = 0;
    for (int lane = 0; lane < 4; ++lane)
        if (crossed[lane] != 0) lanes |= 1u << lane;
    return lanes;
}

// Reports a set's leaves to the walker as btDbvtBroadphase::rayTest does.
struct DynamicLeaves : btDbvt::ICollide {
    explicit DynamicLeaves(RayWalker& w) : walker(w) {}
    void Process(const btDbvtNode* leaf) { walker.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }
    RayWalker& walker;
};
struct FixedLeaves : btDbvt::ICollide {
    explicit FixedLeaves(RayWalker& w) : walker(w) {}
    void Process(const btDbvtNode* leaf) { walker.processFixed(*static_cast<const btDbvtProxy*>(leaf->data)); }
    RayWalker& walker;
};

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
}  // namespace

void RayBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) stale_ = true;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

// Bullet moves a fixed proxy back to the dynamic set on any new box, even an equal one.
void RayBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                            btDispatcher* dispatcher) {
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) stale_ = true;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

// Proxies join the fixed set only here, each put at the head of the fixed list.
void RayBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    const btDbvtProxy* head = m_stageRoots[STAGECOUNT];
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    if (m_stageRoots[STAGECOUNT] != head) stale_ = true;
}

void RayBroadphase::resetPool(btDispatcher* dispatcher) {
    stale_ = true;
    btDbvtBroadphase::resetPool(dispatcher);
}

void RayBroadphase::WalkRay(const btVector3& from, const btVector3& to, RayWalker& walker) {
    if (stale_) Rebuild();
    const btVector3 zero(0, 0, 0);
    DynamicLeaves dynamic(walker);
    m_sets[DYNAMIC_SET].rayTestInternal(m_sets[DYNAMIC_SET].m_root, from, to, walker.m_rayDirectionInverse,
                                        walker.m_signs, walker.m_lambda_max, zero, zero, m_rayTestStacks[0],
                                        dynamic);
    if (Finite(walker.m_rayDirectionInverse)) {
        WalkFixed(from, walker);
        return;
    }
    // Where the lanes' shortcut does not hold, Bullet's own fixed tree is walked.
    FixedLeaves fixed(walker);
    m_sets[FIXED_SET].rayTestInternal(m_sets[FIXED_SET].m_root, from, to, walker.m_rayDirectionInverse,
                                      walker.m_signs, walker.m_lambda_max, zero, zero, m_rayTestStacks[0], fixed);
}

void RayBroadphase::WalkFixed(const btVector3& from, RayWalker& walker) const {
    if (nodes_.empty()) return;
    std::int32_t stack[kStackSize];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = nodes_[static_cast<std::size_t>(stack[--depth])];
        const unsigned crossed = Crossed(node, from, walker);
        for (int lane = 0; lane < 4; ++lane) {
            if ((crossed & (1u << lane)) == 0) continue;
            const std::int32_t child = node.child[lane];
            if (child < 0) {
                walker.processFixed(*items_[static_cast<std::size_t>(-1 - child)].proxy);
            } else {
                assert(depth < kStackSize);
                stack[depth++] = child;
            }
        }
    }
}

// The fixed set's boxes never change while they are in it (Bullet only updates the dynamic set), so
// they are copied once here.
void RayBroadphase::Rebuild() {
    items_.clear();
    nodes_.clear();
    for (const btDbvtProxy* proxy = m_stageRoots[STAGECOUNT]; proxy != nullptr; proxy = proxy->links[1]) {
        const btVector3& lo = proxy->leaf->volume.Mins();
        const btVector3& hi = proxy->leaf->volume.Maxs();
        items_.push_back({{lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()}, proxy});
    }
    nodes_.reserve(items_.size() / 2 + 1);
    if (!items_.empty()) Build(0, static_cast<std::int32_t>(items_.size()));
    stale_ = false;
}

// Orders the items so that the first half has the lower centres along their widest spread; returns
// where the second half starts.
std::int32_t RayBroadphase::Split(std::int32_t begin, std::int32_t end) {
    btScalar low[3] = {kNoBox, kNoBox, kNoBox}, high[3] = {-kNoBox, -kNoBox, -kNoBox};
    for (std::int32_t i = begin; i < end; ++i) {
        const Item& item = items_[static_cast<std::size_t>(i)];
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], item.lo[k] + item.hi[k]);
            high[k] = std::max(high[k], item.lo[k] + item.hi[k]);
        }
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (high[k] - low[k] > high[axis] - low[axis]) axis = k;
    const std::int32_t middle = begin + (end - begin) / 2;
    std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                     [axis](const Item& a, const Item& b) { return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis]; });
    return middle;
}

// Top-down: a node of more than four items splits them in quarters, halving each half again.
std::int32_t RayBroadphase::Build(std::int32_t begin, std::int32_t end) {
    const auto at = static_cast<std::int32_t>(nodes_.size());
    nodes_.emplace_back();
    std::int32_t bounds[5] = {begin, begin + 1, begin + 2, begin + 3, begin + 4};
    if (end - begin > 4) {
        bounds[2] = Split(begin, end);
        bounds[1] = Split(begin, bounds[2]);
        bounds[3] = Split(bounds[2], end);
        bounds[4] = end;
    }
    for (int lane = 0; lane < 4; ++lane) {
        const std::int32_t first = bounds[lane], last = std::min(bounds[lane + 1], end);
        btScalar lo[3] = {kNoBox, kNoBox, kNoBox}, hi[3] = {-kNoBox, -kNoBox, -kNoBox};
        for (std::int32_t i = first; i < last; ++i) {
            const Item& item = items_[static_cast<std::size_t>(i)];
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], item.lo[k]);
                hi[k] = std::max(hi[k], item.hi[k]);
            }
        }
        const std::int32_t child = last - first > 1 ? Build(first, last) : -1 - first;  // unused when empty
        Node& node = nodes_[static_cast<std::size_t>(at)];
        for (int k = 0; k < 3; ++k) {
            node.lo[k][lane] = lo[k];
            node.hi[k][lane] = hi[k];
        }
        node.child[lane] = child;
    }
    return at;
}

bool RayBroadphase::VisitedAfter(const btDbvtNode* a, const btDbvtNode* b) {
    auto depthOf = [](const btDbvtNode* n) {
        int depth = 0;
        for (; n->parent != nullptr; n = n->parent) ++depth;
        return depth;
    };
    int depthA = depthOf(a), depthB = depthOf(b);
    for (; depthA > depthB; --depthA) a = a->parent;
    for (; depthB > depthA; --depthB) b = b->parent;
    if (a == b) return false;
    while (a->parent != b->parent) {
        a = a->parent;
        b = b->parent;
    }
    // Bullet's walk stacks a node's first child under its second, so the second child's leaves come first.
    return a->parent->childs[0] == a;
}

}  // namespace physics_detail
