/*
 * Finds where a ray first enters a Bullet shape, using closed-form maths in the shape's local
 * space. RayEnters picks the test by shape type, and the capsule reuses the sphere's quadratic for
 * its side and both ends. t is a fraction of d rather than a distance, so d needs no normalising.
 * Read t and normal only when the result is true: a sphere beyond the ray's end still writes t.
 */
#include "engine/physics/RayShapes.h"

#include <algorithm>
#include <cmath>

namespace physics_detail {
namespace {
// Slab test: the ray is in the box while it is between all three pairs of faces. With h = (1, 1,
// 1), o = (-3, 0, 0) and d = (4, 0, 0), x gives near 0.5 and far 1, so t = 0.5 and the normal is
// -x.
bool EntersBox(const btVector3& h, const btVector3& o, const btVector3& d, btScalar& t, btVector3& normal) {
    btScalar enter = -1, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Avoids dividing by almost zero: a ray parallel to these two faces either misses outright
        // or is not limited by them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        btScalar near = (-h[i] - o[i]) / d[i], far = (h[i] - o[i]) / d[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0) return false;  // parallel inside every slab, or starting inside
    t = enter;
    normal.setZero();
    normal[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

// Nearest non-negative root of |o + t d - c|^2 = r^2 for a ray starting outside the sphere.
bool EntersSphere(const btVector3& c, btScalar r, const btVector3& o, const btVector3& d, btScalar& t) {
    const btVector3 m = o - c;
    const btScalar a = d.dot(d), b = m.dot(d), k = m.dot(m) - r * r;
    // k <= 0 means the start is inside or on the surface. A tiny a means no movement, as for a ray
    // along the capsule's axis once that axis is dropped.
    if (k <= 0 || a < 1e-12f) return false;
    const btScalar disc = b * b - a * k;
    if (disc < 0 || b > 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t <= 1;
}

bool EntersCapsule(const btCapsuleShape& capsule, const btVector3& o, const btVector3& d, btScalar& t,
                   btVector3& normal) {
    const int up = capsule.getUpAxis();
    const btScalar r = capsule.getRadius(), hh = capsule.getHalfHeight();
    btVector3 onAxis(0, 0, 0);
    onAxis[up] = std::clamp(o[up], -hh, hh);
    if ((o - onAxis).length2() <= r * r) return false;  // starts inside
    btScalar best = 2;
    // The side: the infinite cylinder, kept between the caps.
    btVector3 oc = o, dc = d;
    // Without the axis component the cylinder becomes a circle, and t keeps its meaning.
    oc[up] = 0;
    dc[up] = 0;
    btScalar side;
    if (EntersSphere(btVector3(0, 0, 0), r, oc, dc, side) && std::fabs(o[up] + side * d[up]) <= hh) best = side;
    for (btScalar end : {-hh, hh}) {
        btVector3 c(0, 0, 0);
        c[up] = end;
        btScalar cap;
        if (EntersSphere(c, r, o, d, cap) && cap < best) best = cap;
    }
    if (best > 1) return false;
    t = best;
    const btVector3 at = o + d * t;
    onAxis[up] = std::clamp(at[up], -hh, hh);
    normal = (at - onAxis).normalized();
    return true;
}
}  // namespace

bool RayEnters(const btCollisionShape& shape, const btVector3& o, const btVector3& d, btScalar& t, btVector3& normal) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return EntersBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, t, normal);
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            if (!EntersSphere(btVector3(0, 0, 0), r, o, d, t)) return false;
            normal = (o + d * t).normalized();
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: return EntersCapsule(static_cast<const btCapsuleShape&>(shape), o, d, t, normal);
        default: return false;
    }
}
}  // namespace physics_detail
