/*
 * Turns Bullet's contact manifolds into enter and exit callbacks on behaviours. Collect reduces
 * the manifolds to a sorted list of touching collider pairs, compares it with the list from the
 * call before and queues an event for what changed; behaviours hear nothing until Deliver hands
 * the queue to both sides and empties it. Pairs keep raw ColliderBody pointers from one Collect to
 * the next, so Forget has to run before a ColliderBody goes away.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "platform/Behaviour.h"
#include "platform/CharacterController.h"

using namespace physics_detail;

namespace {
// Contacts count from touching on; Bullet keeps points a little apart too, which are not contacts yet.
constexpr float kTouching = 0.001f;

// Finds the collider behind a Bullet object. Some colliders have an object of their own; a rigid
// body has a compound shape, where the contact's child index tells which part was hit. Without a
// usable index, only a body with a single part can be resolved.
ColliderBody* Resolve(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kColliderObject) return static_cast<ColliderBody*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    auto* state = static_cast<RigidBodyState*>(object->getUserPointer());
    const btCompoundShape& compound = *state->compound;
    if (childIndex >= 0 && childIndex < compound.getNumChildShapes())
        return static_cast<ColliderBody*>(compound.getChildShape(childIndex)->getUserPointer());
    return state->parts.size() == 1 ? state->parts[0] : nullptr;
}

// A character counts as a body for triggers but is not dynamic by that, so walking into static
// geometry makes no collision event.
bool HasBody(const ColliderBody& c) { return c.owner != nullptr || c.countsAsBody; }
bool IsDynamic(const ColliderBody& c) { return c.owner != nullptr && !c.owner->kinematic; }

Vector3 VelocityOf(const ColliderBody& c) {
    if (c.owner != nullptr) return c.owner->velocityBefore;
    // The cast needs countsAsBody to be set on character controllers alone.
    if (c.countsAsBody) return static_cast<const CharacterController*>(c.collider)->velocity();
    return {};
}
}  // namespace

ContactTracker::ContactTracker() {
    previous_.reserve(512);
    current_.reserve(512);
    events_.reserve(256);
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > kTouching) continue;
            ColliderBody* x = Resolve(manifold->getBody0(), point.m_index0);
            ColliderBody* y = Resolve(manifold->getBody1(), point.m_index1);
            if (x == nullptr || y == nullptr || x == y) continue;
            AddPair(x, y, point, true);
            break;  // one point per manifold is enough to know the pair touches
        }
    }
    // Sorting puts repeats of a pair side by side for unique, and lets QueueDifferences compare
    // both lists in one pass.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(), [](const Pair& p, const Pair& q) { return p.SameAs(q); }),
                   current_.end());
    QueueDifferences();
    std::swap(previous_, current_);
}

void ContactTracker::AddPair(ColliderBody* x, ColliderBody* y, const btManifoldPoint& point, bool xIsBody0) {
    if (x->owner != nullptr && x->owner == y->owner) return;  // parts of one body never touch each other
    const bool trigger = x->collider->isTrigger || y->collider->isTrigger;
    // Triggers need a rigid body (or a character) on one side; collisions a dynamic body.
    if (trigger ? !(HasBody(*x) || HasBody(*y)) : !(IsDynamic(*x) || IsDynamic(*y))) return;
    // Bullet's normal points from body1 towards body0.
    Vector3 normal = FromBt(point.m_normalWorldOnB);
    if (!xIsBody0) normal = -normal;  // now points from y towards x
    Vector3 relative = VelocityOf(*y) - VelocityOf(*x);
    // The lower id goes first, so a pair is the same in whichever order Bullet names its bodies.
    // The normal and velocity turn with it: the normal still points towards the first collider,
    // and the velocity is the second's relative to the first.
    if (y->id < x->id) {
        std::swap(x, y);
        normal = -normal;
        relative = -relative;
    }
    const Vector3 at = (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
    current_.push_back({x->id, y->id, x, y, trigger, at, normal, relative});
}

// With 1-2 and 1-4 before and 1-2 and 3-5 now, 3-5 began, 1-4 ended and 1-2 makes no event. The
// end of a collision is not reported, only that of a trigger.
void ContactTracker::QueueDifferences() {
    std::size_t p = 0, c = 0;
    while (p < previous_.size() || c < current_.size()) {
        if (c < current_.size() && (p == previous_.size() || current_[c] < previous_[p])) {
            const Pair& began = current_[c++];
            Queue(began.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, began);
        } else if (p < previous_.size() && (c == current_.size() || previous_[p] < current_[c])) {
            const Pair& ended = previous_[p++];
            if (ended.trigger) Queue(Kind::TriggerExit, ended);
        } else {
            ++p;
            ++c;
        }
    }
}

void ContactTracker::Queue(Kind kind, const Pair& pair) {
    Event event{kind, pair.first->handle, pair.second->handle, pair.a, pair.b, false, {}, {}};
    event.firstSees = {pair.second->collider, pair.second->collider->attachedRigidbody(), pair.point, pair.normal,
                       pair.relativeVelocity};
    // The second collider gets the same contact from its own side, with normal and velocity
    // reversed.
    event.secondSees = {pair.first->collider, pair.first->collider->attachedRigidbody(), pair.point, -pair.normal,
                        -pair.relativeVelocity};
    events_.push_back(event);
}

// Dropping the pairs means no exit event follows for this id. Queued events are marked rather than
// erased, so a call made from a callback doesn't shift the list Deliver is walking.
void ContactTracker::Forget(std::uint32_t id) {
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), [id](const Pair& p) { return p.a == id || p.b == id; }),
                    previous_.end());
    for (Event& event : events_)
        if (event.a == id || event.b == id) event.dropped = true;
}

void ContactTracker::Deliver(Engine& engine) {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        Event& event = events_[i];
        Collider* first = event.first.Get();
        Collider* second = event.second.Get();
        // The handles are checked before firstSees and secondSees are passed on, since those were
        // filled in when the event was queued.
        if (event.dropped || first == nullptr || second == nullptr) continue;
        DeliverTo(engine, *first, *second, event.kind, event.firstSees);
        DeliverTo(engine, *second, *first, event.kind, event.secondSees);
    }
    events_.clear();
}

namespace {
void DeliverOnObject(Engine& engine, GameObject& object, Collider& other, int kind, Collision& collision) {
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
        if (behaviour == nullptr || behaviour->isDestroyed()) continue;
        // These numbers have to match the order of Kind, which DeliverTo casts to int.
        if (kind == 0) engine.Guarded(behaviour, "OnTriggerEnter", [&] { behaviour->OnTriggerEnter(other); });
        else if (kind == 1) engine.Guarded(behaviour, "OnTriggerExit", [&] { behaviour->OnTriggerExit(other); });
        else engine.Guarded(behaviour, "OnCollisionEnter", [&] { behaviour->OnCollisionEnter(collision); });
    }
}
}  // namespace

// Every behaviour on the receiver's object hears it, disabled ones too, and so does the object of the
// rigid body that carries the receiver.
void ContactTracker::DeliverTo(Engine& engine, Collider& receiver, Collider& other, Kind kind, Collision& collision) {
    GameObject& own = receiver.gameObject();
    DeliverOnObject(engine, own, other, static_cast<int>(kind), collision);
    Rigidbody* rigidbody = receiver.attachedRigidbody();
    // When the body sits on the receiver's own object, a second delivery would make its behaviours
    // hear the event twice.
    if (rigidbody != nullptr && &rigidbody->gameObject() != &own)
        DeliverOnObject(engine, rigidbody->gameObject(), other, static_cast<int>(kind), collision);
}
