// Collide-and-slide for the player's capsule: sweep, stop short of what is hit, slide along it.
#include "platform/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Time.h"

namespace {
// Sweeps per move; motion still left after the last one is dropped.
constexpr int kSlides = 4;
}

int CharacterController::Move(Vector3 motion) {
    Transform& t = transform();
    const Vector3 offset = t.rotation() * center;
    const Vector3 start = t.position() + offset;
    Vector3 position = start;
    int flags = CollisionNone;
    // Set again only by a sweep that hits floor, so the answer holds for the latest move alone.
    grounded_ = false;
    PhysicsWorld* world = PhysicsWorld::Active();
    if (world != nullptr && !isActiveAndEnabled()) return CollisionNone;  // a switched-off capsule stays put
    // The steepest floor, as the y of its normal: a limit of 45 degrees gives about 0.707.
    const float floorLimit = std::cos(slopeLimit * Mathf::Deg2Rad);
    Vector3 remaining = motion;
    for (int i = 0; i < kSlides; ++i) {
        const float length = remaining.Magnitude();
        if (length < 1e-6f) break;
        float fraction = 1;
        Vector3 normal;
        if (world == nullptr || !world->SweepCapsule(*this, position, remaining, fraction, normal)) {
            position += remaining;
            break;
        }
        const Vector3 direction = remaining / length;
        // Stops skinWidth before the hit: a 1 m motion that hits halfway, with a skin of 0.08,
        // travels 0.42. The maximum keeps the capsule from being pushed backwards.
        const float travel = std::max(0.0f, fraction * length - skinWidth);
        position += direction * travel;
        if (normal.y >= floorLimit) {
            flags |= CollisionBelow;
            grounded_ = true;
        } else if (normal.y <= -0.5f) {
            flags |= CollisionAbove;
        } else {
            flags |= CollisionSides;
        }
        // What is left of the motion, less the part pressing into the surface.
        Vector3 left = direction * (length - travel);
        // On a floor with normal (0, 1, 0), a rest of (0.3, -0.2, 0) becomes (0.3, 0, 0).
        left -= normal * Vector3::Dot(left, normal);
        remaining = left;
    }
    t.SetPosition(position - offset);
    const float dt = Time::deltaTime();
    // Measured from where the capsule ended up, not from the motion asked for, so a wall brings it
    // down.
    velocity_ = dt > 0 ? (position - start) / dt : Vector3{};
    if (world != nullptr) world->SyncNow(*this);
    return flags;
}
