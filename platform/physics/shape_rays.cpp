#include "platform/physics/shape_rays.h"

#include <algorithm>
#include <cmath>

namespace carpark {

namespace {

// Where a ray from `p` along `d` (both in the box's frame, turned into the octant of the corner
// it heads for) first meets the rounding of that corner: a ball at the corner of the inner box
// `core` and a rod along each of its three edges there, all of radius `radius`. Not behind the
// ray's start.
btScalar RoundedCorner(const btVector3& p, const btVector3& d, const btVector3& core, btScalar radius) {
    const btVector3 o = p - core;  // from the inner corner
    const btScalar r2 = radius * radius;
    // The nearer crossing of a ball or rod round the corner, `mask` the axes across it. Measured
    // from the ray's point nearest the centre, whose offset is worked out as a vector: a ray
    // that grazes the rounding keeps its precision.
    auto enters = [&](const btVector3& mask) {
        const btVector3 om = o * mask, dm = d * mask;
        const btScalar a = dm.length2();
        if (a <= SIMD_EPSILON) return btScalar(BT_LARGE_FLOAT);
        const btScalar middle = -om.dot(dm) / a;
        const btScalar miss = (om + dm * middle).length2() - r2;
        return miss < 0 ? middle - std::sqrt(-miss / a) : btScalar(BT_LARGE_FLOAT);
    };
    btScalar best = BT_LARGE_FLOAT;
    if (btScalar t = enters(btVector3(1, 1, 1)); t >= 0) best = t;
    for (int k = 0; k < 3; ++k) {  // the rod along axis k
        btVector3 across(1, 1, 1);
        across[k] = 0;
        const btScalar t = enters(across);
        if (t >= 0 && t < best && std::fabs(p[k] + d[k] * t) < core[k]) best = t;
    }
    return best;
}

// The outward normal of the rounded box at a point on it, in the box's frame.
btVector3 RoundedNormal(const btVector3& point, const btVector3& core) {
    btVector3 out;
    for (int i = 0; i < 3; ++i) {
        const btScalar beyond = std::fabs(point[i]) - core[i];
        out[i] = beyond > 0 ? (point[i] < 0 ? -beyond : beyond) : btScalar(0);
    }
    return out.safeNormalize();
}

}  // namespace

bool RayBox(const btTransform& pose, const btVector3& half, btScalar margin, const btVector3& from, const btVector3& to,
            btScalar before, ShapeRayHit& hit) {
    // In the box's own frame the square box is three slabs; the ray is in it from the last slab
    // it enters to the first it leaves.
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 p = pose.invXform(from);
    const btVector3 d = (to - from) * basis;  // the span, turned into the box's frame
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == btScalar(0)) {
            if (p[i] < -half[i] || p[i] > half[i]) return false;  // beside the slab, and parallel to it
            continue;
        }
        const btScalar inverse = btScalar(1) / d[i];
        btScalar near = (-half[i] - p[i]) * inverse, far = (half[i] - p[i]) * inverse;
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        if (far < leave) leave = far;
    }
    if (axis < 0 || enter > leave || leave < 0 || !(enter < before)) return false;
    const btScalar radius = std::min({margin, half.x(), half.y(), half.z()});
    const btVector3 core = half - btVector3(radius, radius, radius);
    btScalar t = std::max(enter, btScalar(0));
    btVector3 at = p + d * t;
    int outside = 0;  // axes on which the point lies beyond the inner box
    for (int i = 0; i < 3; ++i) outside += std::fabs(at[i]) > core[i];
    if (enter < 0) {
        // Starts inside the square box. On its skin, the way the ray heads there decides.
        btVector3 normal = RoundedNormal(at, core);
        if (outside == 0) {  // off the rounding: the nearest face
            int nearest = 0;
            for (int i = 1; i < 3; ++i)
                if (std::fabs(p[i]) - half[i] > std::fabs(p[nearest]) - half[nearest]) nearest = i;
            normal = btVector3(0, 0, 0);
            normal[nearest] = p[nearest] < 0 ? -1 : 1;
        }
        const btVector3 beyond(std::max(std::fabs(p.x()) - core.x(), btScalar(0)),
                               std::max(std::fabs(p.y()) - core.y(), btScalar(0)),
                               std::max(std::fabs(p.z()) - core.z(), btScalar(0)));
        if (beyond.length() <= radius) {
            if (normal.dot(d) >= 0) return false;
            hit.fraction = 0;
            hit.normal = basis * normal;
            return true;
        }
        // In a corner the rounding cuts off: the ray may still meet the rounding ahead.
    } else if (outside <= 1) {
        hit.fraction = enter;
        btVector3 normal(0, 0, 0);
        normal[axis] = d[axis] > 0 ? -1 : 1;
        hit.normal = basis * normal;
        return true;
    }
    // Into the rounding of an edge or a corner: solve in the octant the point lies in.
    btVector3 sign;
    for (int i = 0; i < 3; ++i) sign[i] = at[i] < 0 ? btScalar(-1) : btScalar(1);
    // The rounding lies inside the square box, so it is met no sooner than the box; a root a
    // rounding's width sooner (the ray meets the rounding where it meets a face) is taken there.
    t = std::max(RoundedCorner(p * sign, d * sign, core, radius), t);
    if (!(t < before) || t > leave) return false;
    hit.fraction = t;
    hit.normal = basis * RoundedNormal(p + d * t, core);
    return true;
}

bool RayPlane(const btVector3& normal, btScalar offset, const btVector3& from, const btVector3& to, btScalar before,
              ShapeRayHit& hit) {
    const btScalar a = normal.dot(from) - offset, b = normal.dot(to) - offset;
    if (a * b >= 0) return false;  // both ends on one side, or one end on the plane
    const btScalar fraction = a / (a - b);
    if (!(fraction < before)) return false;
    hit.fraction = fraction;
    hit.normal = a > 0 ? normal : -normal;
    return true;
}

}  // namespace carpark
