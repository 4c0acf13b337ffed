#include "platform/physics/ray_test.h"

#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"

namespace carpark {

namespace {

struct ClosestHit : btCollisionWorld::RayResultCallback {
    const PhysicsScene* scene = nullptr;
    const RayTest* ray = nullptr;
    btVector3 from{0, 0, 0};
    btVector3 inverseSpan{0, 0, 0};  // per axis, 1 / (to - from), large where the ray is flat
    unsigned spanSign[3] = {0, 0, 0};
    Collider* collider = nullptr;
    const SimObject* sim = nullptr;
    btVector3 normal{0, 1, 0};

    void SetSpan(const btVector3& to) {
        btVector3 span = to - from;
        for (int i = 0; i < 3; ++i) {
            inverseSpan[i] = span[i] == 0 ? BT_LARGE_FLOAT : 1 / span[i];
            spanSign[i] = inverseSpan[i] < 0;
        }
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The broadphase hands over every box along the whole ray; one that starts beyond the
        // nearest hit so far cannot hold a nearer one, and skipping it skips the costly shape test.
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        btScalar entry = 0;
        if (!btRayAabb2(from, inverseSpan, spanSign, bounds, entry, 0, m_closestHitFraction)) return false;
        auto* s = SimObject::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return s && !(ray->ignore && s->body == ray->ignore) && !(s->trigger && !ray->hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* s = SimObject::Of(r.m_collisionObject);
        if (!s || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* part = s->PartAt(index);
        Collider* c = part ? part->collider : nullptr;
        if (!c || !(ray->layerMask & LayerBit(LayerOf(c->object())))) return m_closestHitFraction;
        if (ray->matrixLayer >= 0 && scene->Ignored(ray->matrixLayer, scene->LayerOfSim(*s)))
            return m_closestHitFraction;
        btTransform pose;
        if (const btCollisionShape* shape = s->ShapeAt(index, pose); shape && PointInside(*shape, pose, from))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        sim = s;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// The query as CastRay and NearbyRays both set it up; returns the ray's end.
btVector3 Prepare(ClosestHit& q, const PhysicsScene& scene, const RayTest& ray) {
    // GJK finds a box whose face lies a hair ahead of the ray's start, inside the shape's margin,
    // where the default sub-simplex cast misses it (a camera creeping up to a wall went through).
    q.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    q.scene = &scene;
    q.ray = &ray;
    q.from = Bt(ray.origin);
    btVector3 to = Bt(ray.origin + ray.direction * ray.distance);
    q.SetSpan(to);
    return to;
}

bool Finish(const ClosestHit& q, const RayTest& ray, RaycastHit& out, const SimObject** ground) {
    if (!q.collider) return false;
    out.distance = q.m_closestHitFraction * ray.distance;
    out.point = ray.origin + ray.direction * out.distance;
    out.normal = Normalized(V(q.normal));
    out.collider = q.collider;
    out.rigidbody = q.sim->body ? q.sim->body->rb : nullptr;
    if (ground) *ground = q.sim;
    return true;
}

struct CollectLeaves : btDbvt::ICollide {
    std::vector<const btDbvtNode*>* leaves = nullptr;
    void Process(const btDbvtNode* leaf) override { leaves->push_back(leaf); }
};

// How far the ray must keep from a plane, on one side of it, for the plane to be passed over:
// far above the rounding of Bullet's own test, which meets the plane as two triangles built round
// the ray, so that every hit it would report is still its own.
constexpr btScalar kPlaneClearance = 1e-3f;

// True when the ray from `from` to the point at `fraction` along it towards `to` keeps clear of
// the plane on one side: the plane holds no hit nearer than `fraction`.
bool ClearOfPlane(const btCollisionObject& object, const btStaticPlaneShape& plane, const btVector3& from,
                  const btVector3& to, btScalar fraction) {
    if (plane.getLocalScaling() != btVector3(1, 1, 1)) return false;
    const btTransform& pose = object.getWorldTransform();
    const btVector3 normal = pose.getBasis() * plane.getPlaneNormal();  // unit, as the shape keeps it
    const btScalar offset = plane.getPlaneConstant() + normal.dot(pose.getOrigin());
    const btScalar start = normal.dot(from) - offset, end = normal.dot(from.lerp(to, fraction)) - offset;
    return (start > kPlaneClearance && end > kPlaneClearance) || (start < -kPlaneClearance && end < -kPlaneClearance);
}

// Widens the gathered box past rounding in the leaf tests, so it holds every leaf a ray inside
// it could touch; the rays' own tests below reject the rest.
constexpr btScalar kGatherPad = 1e-3f;

}  // namespace

bool CastRay(const PhysicsScene& scene, const RayTest& ray, RaycastHit& out, const SimObject** ground) {
    ClosestHit q;
    btVector3 to = Prepare(q, scene, ray);
    scene.world().rayTest(q.from, to, q);
    return Finish(q, ray, out, ground);
}

void NearbyRays::Gather(const PhysicsScene& scene, Vector3 min, Vector3 max) {
    leaves_.clear();
    const btVector3 pad(kGatherPad, kGatherPad, kGatherPad);
    btDbvtVolume box = btDbvtVolume::FromMM(Bt(min) - pad, Bt(max) + pad);
    CollectLeaves collect;
    collect.leaves = &leaves_;
    // The moving set, then the fixed one, each depth first: the order of Bullet's ray walk.
    for (const btDbvt& set : scene.broadphase().m_sets) set.collideTVNoStackAlloc(set.m_root, box, stack_, collect);
}

bool NearbyRays::Cast(const PhysicsScene& scene, const RayTest& ray, RaycastHit& out, const SimObject** ground) const {
    ClosestHit q;
    btVector3 to = Prepare(q, scene, ray);
    // The leaf test of Bullet's broadphase ray walk, with its numbers: the unit direction's
    // inverse and the length along it.
    btVector3 dir = to - q.from;
    dir.normalize();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverse[i] < 0;
    }
    const btScalar lambdaMax = dir.dot(to - q.from);
    const btTransform fromPose(btMatrix3x3::getIdentity(), q.from), toPose(btMatrix3x3::getIdentity(), to);
    for (const btDbvtNode* leaf : leaves_) {
        if (q.m_closestHitFraction == btScalar(0)) break;  // nothing is nearer than the start
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1;
        if (!btRayAabb2(q.from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
        auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
        if (!q.needsCollision(object->getBroadphaseHandle())) continue;
        const btCollisionShape* shape = object->getCollisionShape();
        // A wheel on a kerb has met the kerb before the ground below it.
        if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE &&
            ClearOfPlane(*object, *static_cast<const btStaticPlaneShape*>(shape), q.from, to, q.m_closestHitFraction))
            continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), q);
    }
    return Finish(q, ray, out, ground);
}

}  // namespace carpark
