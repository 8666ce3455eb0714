#pragma once
// Turns Bullet's contact manifolds into trigger entry/exit and collision-enter events: pairs touching
// after a step are compared with those touching after the previous one. Buffers are reserved up front.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsBodies.h"
#include "platform/Collision.h"

class Engine;

class ContactTracker {
public:
    ContactTracker();
    // Gathers this step's touching pairs and queues the events; Deliver runs them.
    void Collect(btCollisionDispatcher& dispatcher);
    void Deliver(Engine& engine);
    // A collider leaving the world drops out of its pairs without an exit event.
    void Forget(std::uint32_t colliderId);

private:
    enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    struct Pair {
        std::uint32_t a, b;  // collider ids, a < b
        physics_detail::ColliderBody* first;
        physics_detail::ColliderBody* second;
        bool trigger;
        Vector3 point, normal, relativeVelocity;  // normal points from second to first
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool SameAs(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Event {
        Kind kind;
        Handle<Collider> first, second;
        std::uint32_t a, b;
        bool dropped;  // one side left the world before its turn came
        Collision firstSees, secondSees;
    };
    void AddPair(physics_detail::ColliderBody* x, physics_detail::ColliderBody* y, const btManifoldPoint& point,
                 bool xIsBody0);
    void QueueDifferences();
    void Queue(Kind kind, const Pair& pair);
    static void DeliverTo(Engine& engine, Collider& receiver, Collider& other, Kind kind, Collision& collision);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Event> events_;
};
