#pragma once
// Closed-form ray hits against the shapes a wheel meets most: boxes and planes. The way Bullet's
// own ray test meets them (a point swept by GJK into a box, a plane as two triangles built round
// the ray) reaches the same place, but through far more arithmetic.
#include <LinearMath/btTransform.h>

namespace carpark {

struct ShapeRayHit {
    btScalar fraction = 1;      // of the way from the ray's start to its end
    btVector3 normal{0, 1, 0};  // unit, in the world, facing the ray's start
};

// The first point of a box on the ray from `from` to `to`, nearer than `before`. The box is
// Bullet's: half extents `half` placed at `pose`, its edges and corners rounded off by its
// collision margin, as Bullet's own tests meet it. A ray starting on the box's skin hits at its
// start when it heads inwards there, and misses when it heads out, as Bullet's cast does.
bool RayBox(const btTransform& pose, const btVector3& half, btScalar margin, const btVector3& from, const btVector3& to,
            btScalar before, ShapeRayHit& hit);

// Where the ray crosses the plane of points x with normal.dot(x) == offset (normal unit, in the
// world), nearer than `before`; from either side, as Bullet's plane is hit from either side.
bool RayPlane(const btVector3& normal, btScalar offset, const btVector3& from, const btVector3& to, btScalar before,
              ShapeRayHit& hit);

}  // namespace carpark
