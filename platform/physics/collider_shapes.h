#pragma once
// Bullet shapes built from colliders, and what tells when one must be rebuilt.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <array>
#include <memory>

#include "platform/physics/collider.h"

namespace carpark {

// The smallest half extent or radius a shape is built with, so a flat or zero size stays solid.
inline constexpr float kMinShapeExtent = 0.0005f;

// Shape, size, scale and trigger flag as numbers: equal keys build equal shapes.
using ShapeKey = std::array<float, 9>;

ShapeKey KeyOf(const Collider& c);
// The collider's shape at its object's lossy scale, in its own frame; none for a bare Collider.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c);
// Whether a world point lies inside a shape placed at `pose`, by more than a hair.
bool PointInside(const btCollisionShape& shape, const btTransform& pose, const btVector3& world);

}  // namespace carpark
