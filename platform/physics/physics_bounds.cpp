// Broadphase bounds of the bodies' Bullet objects.
//
// An awake body's bounds were set three times a step: after the step, so that queries between
// steps see where it is; before the next step, after what game code asked of it; and by Bullet at
// the start of that step. When the pose has not changed since the first, the second finds the
// bounds as they are, in the broadphase's current stage, and changes nothing Bullet's own update
// does not set again at once, so it is left out.
#include <cstring>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/physics_scene.h"

namespace carpark {

namespace {

bool Same(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// To the bit, so that the bounds computed from them are the same too.
bool SamePose(const btTransform& a, const btTransform& b) {
    return Same(a.getOrigin(), b.getOrigin()) && Same(a.getBasis()[0], b.getBasis()[0]) &&
           Same(a.getBasis()[1], b.getBasis()[1]) && Same(a.getBasis()[2], b.getBasis()[2]);
}

}  // namespace

// Bullet's updateSingleAabb, step for step, but the shape's bounds taken once when the pose it
// sweeps from is the pose it is at (a body just stepped, or placed).
void PhysicsScene::SetBounds(SimObject& s) {
    btCollisionObject* o = s.object.get();
    if (plainSteps_) {
        world_.updateSingleAabb(o);
        return;
    }
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& pose = o->getWorldTransform();
    const btTransform& from = o->getInterpolationWorldTransform();
    const bool still = SamePose(from, pose);
    s.boundsWorld = pose;
    s.boundsFromWorld = still;
    if (!still) s.boundsInterpolation = from;
    s.boundsKnown = true;
    btVector3 lo, hi;
    shape->getAabb(pose, lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (world_.getDispatchInfo().m_useContinuous && o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o->isStaticOrKinematicObject() && !still) {
        btVector3 lo2, hi2;
        shape->getAabb(from, lo2, hi2);
        lo2 -= threshold;
        hi2 += threshold;
        lo.setMin(lo2);
        hi.setMax(hi2);
    }
    if (o->isStaticObject() || (hi - lo).length2() < btScalar(1e12))
        broadphase_.setAabb(o->getBroadphaseHandle(), lo, hi, &dispatcher_);
    else
        world_.updateSingleAabb(o);  // a runaway body: Bullet takes it out of the simulation
}

// Bounds set by this scene since the broadphase's last pass (after which an object is in the
// current stage only if it was set again), from the pose the object is at now: setting them again
// would find the same bounds inside the same tree leaf, and only move the object to the front of
// the stage's list, which Bullet's update of every awake object in the step does again.
bool PhysicsScene::BoundsCurrent(const SimObject& s) const {
    const btCollisionObject* o = s.object.get();
    if (!s.boundsKnown || !o->isActive()) return false;
    const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
    return proxy && proxy->stage == broadphase_.m_stageCurrent && SamePose(o->getWorldTransform(), s.boundsWorld) &&
           SamePose(o->getInterpolationWorldTransform(),
                    s.boundsFromWorld ? o->getWorldTransform() : s.boundsInterpolation);
}

void PhysicsScene::UpdateBounds(BodyRec& b) {
    if (!b.sim) return;
    SetBounds(*b.sim);
    for (auto& t : b.triggers) SetBounds(*t);
}

void PhysicsScene::UpdateBoundsBeforeStep(BodyRec& b) {
    if (!b.sim) return;
    if (plainSteps_ || !BoundsCurrent(*b.sim)) SetBounds(*b.sim);
    for (auto& t : b.triggers)
        if (plainSteps_ || !BoundsCurrent(*t)) SetBounds(*t);
}

}  // namespace carpark
