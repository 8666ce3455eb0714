#pragma once
// Exact ray tests against the engine's collider shapes (box, sphere, capsule), far cheaper than
// Bullet's general convex cast. The ray is o + t * d in the shape's own space, t in [0, 1].
#include <btBulletCollisionCommon.h>

namespace physics_detail {
// The entry point along the ray: false when it misses, or starts inside (a ray never hits what it
// starts in).
bool RayEnters(const btCollisionShape& shape, const btVector3& o, const btVector3& d, btScalar& t, btVector3& normal);
}  // namespace physics_detail
