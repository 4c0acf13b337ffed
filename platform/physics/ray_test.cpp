#include "platform/physics/ray_test.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_rays.h"

namespace carpark {

namespace {

struct ClosestHit final : btCollisionWorld::RayResultCallback {
    const PhysicsScene* scene = nullptr;
    const RayTest* ray = nullptr;
    btVector3 from{0, 0, 0};
    btVector3 inverseSpan{0, 0, 0};  // per axis, 1 / (to - from), large where the ray is flat
    unsigned spanSign[3] = {0, 0, 0};
    Collider* collider = nullptr;
    const SimObject* sim = nullptr;
    btVector3 normal{0, 1, 0};
    // The result offered comes from the closed-form test: its shape is known not to hold the
    // ray's start, and its normal is unit.
    bool closedForm = false;
    bool unitNormal = false;  // the nearest hit's normal, as kept

    void SetSpan(const btVector3& to) {
        btVector3 span = to - from;
        for (int i = 0; i < 3; ++i) {
            inverseSpan[i] = span[i] == 0 ? BT_LARGE_FLOAT : 1 / span[i];
            spanSign[i] = inverseSpan[i] < 0;
        }
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(*proxy, SimObject::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }
    // The broadphase hands over every box along the whole ray; one that starts beyond the nearest
    // hit so far cannot hold a nearer one, and skipping it skips the costly shape test.
    bool Wanted(const btBroadphaseProxy& proxy, const SimObject* s) const {
        const btVector3 bounds[2] = {proxy.m_aabbMin, proxy.m_aabbMax};
        btScalar entry = 0;
        if (!btRayAabb2(from, inverseSpan, spanSign, bounds, entry, 0, m_closestHitFraction)) return false;
        return Allowed(s);
    }
    // Wanted for a box that holds the whole ray with room to spare: every slab is entered before
    // the ray's start and left after it, so the box test passes while anything nearer is left.
    bool Allowed(const SimObject* s) const {
        return s && !(ray->ignore && s->body == ray->ignore) && !(s->trigger && !ray->hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* s = SimObject::Of(r.m_collisionObject);
        if (!s || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* part = s->PartAt(index);
        Collider* c = part ? part->collider : nullptr;
        // Every layer is in the whole mask, and a layer that ignores none needs no other's.
        if (!c || (ray->layerMask != kAllLayers && !(ray->layerMask & LayerBit(LayerOf(c->object())))))
            return m_closestHitFraction;
        if (ray->matrixLayer >= 0 && scene->IgnoresAny(ray->matrixLayer) &&
            scene->Ignored(ray->matrixLayer, scene->LayerOfSim(*s)))
            return m_closestHitFraction;
        if (!closedForm) {
            btTransform pose;
            if (const btCollisionShape* shape = s->ShapeAt(index, pose); shape && PointInside(*shape, pose, from))
                return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        sim = s;
        unitNormal = closedForm;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// The query as CastRay and NearbyRays both set it up; returns the ray's end. Without `span`, the
// box test is not to be asked.
btVector3 Prepare(ClosestHit& q, const PhysicsScene& scene, const RayTest& ray, bool span = true) {
    // GJK finds a box whose face lies a hair ahead of the ray's start, inside the shape's margin,
    // where the default sub-simplex cast misses it (a camera creeping up to a wall went through).
    q.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    q.scene = &scene;
    q.ray = &ray;
    q.from = Bt(ray.origin);
    btVector3 to = Bt(ray.origin + ray.direction * ray.distance);
    if (span) q.SetSpan(to);
    return to;
}

bool Finish(const ClosestHit& q, const RayTest& ray, RaycastHit& out, const SimObject** ground) {
    if (!q.collider) return false;
    out.distance = q.m_closestHitFraction * ray.distance;
    out.point = ray.origin + ray.direction * out.distance;
    out.normal = q.unitNormal ? V(q.normal) : Normalized(V(q.normal));
    out.collider = q.collider;
    out.rigidbody = q.sim->body ? q.sim->body->rb : nullptr;
    if (ground) *ground = q.sim;
    return true;
}

struct CollectLeaves : btDbvt::ICollide {
    std::vector<btBroadphaseProxy*>* proxies = nullptr;
    void Process(const btDbvtNode* leaf) override { proxies->push_back(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

// One shape hit reported as Bullet's ray test reports it: through the same callback, which keeps
// every rule of what may be hit (layers, triggers, the nearest first). The rule that a shape the
// ray starts inside is not hit is kept here, with the shape and pose at hand.
void Report(ClosestHit& q, const btCollisionObject* object, int part, const btCollisionShape& shape,
            const btTransform& pose, const ShapeRayHit& hit) {
    if (PointInside(shape, pose, q.from)) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = part;
    btCollisionWorld::LocalRayResult result(object, &info, hit.normal, hit.fraction);
    q.closedForm = true;
    q.addSingleResult(result, true);
    q.closedForm = false;
}

// How the closed-form test below meets a shape: a unit-scaled plane, a box, a compound of boxes;
// any other is Bullet's.
NearbyRays::Form FormOf(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case STATIC_PLANE_PROXYTYPE:
            return shape.getLocalScaling() == btVector3(1, 1, 1) ? NearbyRays::Form::Plane : NearbyRays::Form::Other;
        case BOX_SHAPE_PROXYTYPE: return NearbyRays::Form::Box;
        case COMPOUND_SHAPE_PROXYTYPE: {
            auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return NearbyRays::Form::Other;
            return NearbyRays::Form::Boxes;
        }
        default: return NearbyRays::Form::Other;
    }
}

// The closed-form test for a shape of a form it knows; false for any other, which Bullet's own
// test then takes.
bool CastClosedForm(ClosestHit& q, const NearbyRays::Near& near, const btVector3& to) {
    const btCollisionObject* object = near.object;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    ShapeRayHit hit;
    switch (near.form) {
        case NearbyRays::Form::Plane:
            if (RayPlane(near.planeNormal, near.planeOffset, q.from, to, q.m_closestHitFraction, hit))
                Report(q, object, 0, *shape, pose, hit);
            return true;
        case NearbyRays::Form::Box:
            if (RayBox(pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), shape->getMargin(),
                       q.from, to, q.m_closestHitFraction, hit))
                Report(q, object, 0, *shape, pose, hit);
            return true;
        case NearbyRays::Form::Boxes: {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            const int n = compound->getNumChildShapes();
            for (int i = 0; i < n; ++i) {
                auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
                const btTransform childPose = pose * compound->getChildTransform(i);
                if (RayBox(childPose, box->getHalfExtentsWithMargin(), box->getMargin(), q.from, to,
                           q.m_closestHitFraction, hit))
                    Report(q, object, i, *box, childPose, hit);
            }
            return true;
        }
        case NearbyRays::Form::Other: return false;
    }
    return false;
}

// What every ray of a gather leaves out.
bool LeftOut(const SimObject* sim, const BodyRec* ignore, bool triggers) {
    return !sim || (ignore && sim->body == ignore) || (sim->trigger && !triggers);
}

// Widens the gathered box past rounding in the leaf tests, so it holds every leaf a ray inside
// it could touch; the rays' own tests below reject the rest.
constexpr btScalar kGatherPad = 1e-3f;
// How far round its box GatherKept looks: a car at speed goes some steps before it leaves it.
constexpr btScalar kKeptMargin = 1.5f;
// Misses in a row (a kept set that served no step, or two objects that count) before a pause of
// some steps gathered afresh.
constexpr int kKeptMisses = 2;
constexpr int kKeptPause = 8;

}  // namespace

bool CastRay(const PhysicsScene& scene, const RayTest& ray, RaycastHit& out, const SimObject** ground) {
    ClosestHit q;
    btVector3 to = Prepare(q, scene, ray);
    scene.world().rayTest(q.from, to, q);
    return Finish(q, ray, out, ground);
}

bool NearbyRays::Wants(const btBroadphaseProxy* proxy, const BodyRec* ignore, bool triggers, Near& near) const {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const SimObject* sim = SimObject::Of(object);
    if (LeftOut(sim, ignore, triggers)) return false;
    const btCollisionShape& shape = *object->getCollisionShape();
    near = Near{proxy, object, sim, FormOf(shape)};
    if (near.form == Form::Plane) {  // laid in the world once for every ray to come
        auto& plane = static_cast<const btStaticPlaneShape&>(shape);
        const btTransform& pose = object->getWorldTransform();
        near.planeNormal = pose.getBasis() * plane.getPlaneNormal();
        near.planeOffset = plane.getPlaneConstant() + near.planeNormal.dot(pose.getOrigin());
    }
    return true;
}

void NearbyRays::Gather(const PhysicsScene& scene, Vector3 min, Vector3 max, const BodyRec* ignore, bool triggers) {
    proxies_.clear();
    near_.clear();
    ignore_ = ignore;
    triggers_ = triggers;
    const btVector3 pad(kGatherPad, kGatherPad, kGatherPad);
    btDbvtVolume box = btDbvtVolume::FromMM(Bt(min) - pad, Bt(max) + pad);
    CollectLeaves collect;
    collect.proxies = &proxies_;
    // The moving set, then the fixed one, each depth first: the order of Bullet's ray walk.
    for (const btDbvt& set : scene.broadphase().m_sets) set.collideTVNoStackAlloc(set.m_root, box, stack_, collect);
    Near near;
    for (const btBroadphaseProxy* proxy : proxies_)
        if (Wants(proxy, ignore, triggers, near)) near_.push_back(near);
    NoteHoldsAll(Bt(min) - pad, Bt(max) + pad);
}

void NearbyRays::NoteHoldsAll(const btVector3& min, const btVector3& max) {
    holdsAll_ = false;
    if (near_.size() != 1) return;
    const btBroadphaseProxy& proxy = *near_[0].proxy;
    for (int i = 0; i < 3; ++i)
        if (!(proxy.m_aabbMin[i] < min[i] && max[i] < proxy.m_aabbMax[i])) return;
    holdsAll_ = true;
}

bool NearbyRays::KeptHolds(const btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max,
                           const BodyRec* ignore, bool triggers) const {
    const Kept& k = kept_;
    if (!k.valid || k.broadphase != &broadphase || k.ignore != ignore || k.triggers != triggers ||
        k.made != broadphase.m_gid || k.leaves != broadphase.m_sets[0].m_leaves + broadphase.m_sets[1].m_leaves)
        return false;
    // A proxy changed two passes back may have left the stage lists since: more than one pass
    // since the last look, and nothing is known.
    if (static_cast<unsigned>(broadphase.m_pid) - static_cast<unsigned>(k.steps) > 1u) return false;
    for (int i = 0; i < 3; ++i)
        if (min[i] < k.min[i] || max[i] > k.max[i]) return false;
    for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT; ++stage)
        for (const btDbvtProxy* p = broadphase.m_stageRoots[stage]; p; p = p->links[1])
            if (TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, k.min, k.max) &&
                !LeftOut(SimObject::Of(static_cast<const btCollisionObject*>(p->m_clientObject)), ignore, triggers))
                return false;
    return true;
}

void NearbyRays::GatherKept(const PhysicsScene& scene, Vector3 min, Vector3 max, const BodyRec* ignore, bool triggers) {
    const btDbvtBroadphase& broadphase = scene.broadphase();
    const btVector3 pad(kGatherPad, kGatherPad, kGatherPad);
    const btVector3 lo = Bt(min) - pad, hi = Bt(max) + pad;
    Kept& k = kept_;
    if (k.pause > 0) {
        --k.pause;
        return Gather(scene, min, max, ignore, triggers);
    }
    // Where keeping does not pay (a car among moving ones, or beside a kerb, where two objects
    // count), gathering the grown box only adds to the cost: for a while only this box is.
    auto missed = [&] {
        if (++k.misses < kKeptMisses) return;
        k.valid = false;
        k.misses = 0;
        k.pause = kKeptPause;
    };
    const bool holds = KeptHolds(broadphase, lo, hi, ignore, triggers);
    k.steps = broadphase.m_pid;
    if (!holds) {
        if (k.valid && !k.served) {
            missed();
            if (!k.valid) return Gather(scene, min, max, ignore, triggers);
        }
        const btVector3 grow(kKeptMargin, kKeptMargin, kKeptMargin);
        k.min = lo - grow;
        k.max = hi + grow;
        proxies_.clear();
        k.near.clear();
        CollectLeaves collect;
        collect.proxies = &proxies_;
        const btDbvtVolume box = btDbvtVolume::FromMM(k.min, k.max);
        for (const btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, box, stack_, collect);
        Near near;
        for (const btBroadphaseProxy* proxy : proxies_)
            if (Wants(proxy, ignore, triggers, near)) k.near.push_back(near);
        k.broadphase = &broadphase;
        k.ignore = ignore;
        k.triggers = triggers;
        k.made = broadphase.m_gid;
        k.leaves = broadphase.m_sets[0].m_leaves + broadphase.m_sets[1].m_leaves;
        k.valid = true;
        k.served = false;
    }
    // Only an object whose own box meets this one can be met by a ray in it (Cast's first test).
    near_.clear();
    ignore_ = ignore;
    triggers_ = triggers;
    for (const Near& near : k.near) {
        if (!TestAabbAgainstAabb2(near.proxy->m_aabbMin, near.proxy->m_aabbMax, lo, hi)) continue;
        if (!near_.empty()) {  // two or more: their order counts
            missed();
            return Gather(scene, min, max, ignore, triggers);
        }
        near_.push_back(near);
    }
    NoteHoldsAll(lo, hi);
    k.served = true;
    k.misses = 0;
}

bool NearbyRays::Cast(const PhysicsScene& scene, const RayTest& ray, RaycastHit& out, const SimObject** ground) const {
    if ((ignore_ && ray.ignore != ignore_) || (ray.hitTriggers && !triggers_)) return CastRay(scene, ray, out, ground);
    ClosestHit q;
    btVector3 to = Prepare(q, scene, ray, !holdsAll_);
    for (const Near& near : near_) {
        if (q.m_closestHitFraction == btScalar(0)) break;  // nothing is nearer than the start
        // The object's own box, tighter than its leaf's, is the one test before the shape's.
        if (!(holdsAll_ ? q.Allowed(near.sim) : q.Wanted(*near.proxy, near.sim))) continue;
        if (CastClosedForm(q, near, to)) continue;
        const btTransform fromPose(btMatrix3x3::getIdentity(), q.from), toPose(btMatrix3x3::getIdentity(), to);
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(near.object),
                                        near.object->getCollisionShape(), near.object->getWorldTransform(), q);
    }
    return Finish(q, ray, out, ground);
}

}  // namespace carpark
