/*
 * Turns a collider into a Bullet shape, into a key of numbers to compare with an earlier one, and
 * tests whether a world point lies within a shape. Key and shape both start from the absolute
 * lossy scale, so a mirrored object gets the same result as its unmirrored twin. The collider's
 * centre is in neither, so a change of centre alone leaves the key equal.
 */
#include "platform/physics/collider_shapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/bullet_math.h"

namespace carpark {

namespace {

// Each test in PointInside is tightened by this much, so a point on the surface counts as outside.
constexpr float kInsideTolerance = 0.0001f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

ShapeKey KeyOf(const Collider& c) {
    Vector3 s = Abs(c.transform().LossyScale());
    // Slots 1 to 3 hold the shape's own dimensions and stay zero for a plane; the scale has its
    // own slots after them.
    ShapeKey k{static_cast<float>(c.shape()), 0, 0, 0, 0, s.x, s.y, s.z, c.isTrigger() ? 1.0f : 0.0f};
    switch (c.shape()) {
        case ColliderShape::Box: {
            Vector3 size = static_cast<const BoxCollider&>(c).size();
            k[1] = size.x;
            k[2] = size.y;
            k[3] = size.z;
            break;
        }
        case ColliderShape::Sphere: k[1] = static_cast<const SphereCollider&>(c).radius(); break;
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<const CapsuleCollider&>(c);
            k[1] = capsule.radius();
            k[2] = capsule.height();
            k[3] = static_cast<float>(capsule.direction());
            break;
        }
        case ColliderShape::Plane:
        case ColliderShape::None: break;
    }
    return k;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c) {
    Vector3 s = Abs(c.transform().LossyScale());
    switch (c.shape()) {
        case ColliderShape::Box: {
            Vector3 half = Scale(Abs(static_cast<const BoxCollider&>(c).size()), s) * 0.5f;
            half = {std::max(half.x, kMinShapeExtent), std::max(half.y, kMinShapeExtent),
                    std::max(half.z, kMinShapeExtent)};
            // A thinnest half extent of 0.05 gets a margin of 0.01; from 0.2 upwards it is 0.04.
            auto shape = std::make_unique<btBoxShape>(Bt(half));
            // The margin sits inside the box; keep it small next to thin boxes.
            shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            return shape;
        }
        case ColliderShape::Sphere: {
            // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
            // becomes 1.5.
            float r = std::fabs(static_cast<const SphereCollider&>(c).radius()) * std::max({s.x, s.y, s.z});
            return std::make_unique<btSphereShape>(std::max(r, kMinShapeExtent));
        }
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<const CapsuleCollider&>(c);
            int axis = std::clamp(capsule.direction(), 0, 2);
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            // The radius follows the larger of the two scales across the axis, the length only the
            // one along it.
            float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            float radius = std::max(std::fabs(capsule.radius()) * across, kMinShapeExtent);
            // Radius 0.5 and height 2 at scale 1 leave 1 between the centres; height 0.8 would
            // give -0.2, so it becomes 0 and the capsule is as round as a sphere.
            float height = std::max(std::fabs(capsule.height()) * along - 2 * radius, 0.0f);  // between the cap centres
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, height);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, height);
            return std::make_unique<btCapsuleShape>(radius, height);
        }
        case ColliderShape::Plane: return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
        case ColliderShape::None: break;
    }
    return nullptr;
}

bool PointInside(const btCollisionShape& shape, const btTransform& pose, const btVector3& world) {
    // In the shape's own frame the tests below need no rotation.
    btVector3 p = pose.invXform(world);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return std::fabs(p.x()) < h.x() - kInsideTolerance && std::fabs(p.y()) < h.y() - kInsideTolerance &&
                   std::fabs(p.z()) < h.z() - kInsideTolerance;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return p.length() < static_cast<const btSphereShape&>(shape).getRadius() - kInsideTolerance;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 q = p;
            int axis = capsule.getUpAxis();
            // Takes away the part of the point that runs along the core segment, leaving its
            // offset from the nearest point there. With a half height of 0.5, 0.8 along the axis
            // leaves 0.3 and 0.2 leaves 0.
            q[axis] -= std::clamp(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return q.length() < capsule.getRadius() - kInsideTolerance;
        }
        case STATIC_PLANE_PROXYTYPE: {
            auto& plane = static_cast<const btStaticPlaneShape&>(shape);
            // Everything below the plane counts as inside, however deep.
            return plane.getPlaneNormal().dot(p) - plane.getPlaneConstant() < -kInsideTolerance;
        }
        default: return false;
    }
}

}  // namespace carpark
