#include "platform/physics/ray_test.h"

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

}  // namespace

bool CastRay(const PhysicsScene& scene, const RayTest& ray, RaycastHit& out, const SimObject** ground) {
    ClosestHit q;
    // GJK finds a box whose face lies a hair ahead of the ray's start, inside the shape's margin,
    // where the default sub-simplex cast misses it (a camera creeping up to a wall went through).
    q.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    q.scene = &scene;
    q.ray = &ray;
    q.from = Bt(ray.origin);
    btVector3 to = Bt(ray.origin + ray.direction * ray.distance);
    q.SetSpan(to);
    scene.world().rayTest(q.from, to, q);
    if (!q.collider) return false;
    out.distance = q.m_closestHitFraction * ray.distance;
    out.point = ray.origin + ray.direction * out.distance;
    out.normal = Normalized(V(q.normal));
    out.collider = q.collider;
    out.rigidbody = q.sim->body ? q.sim->body->rb : nullptr;
    if (ground) *ground = q.sim;
    return true;
}

}  // namespace carpark
