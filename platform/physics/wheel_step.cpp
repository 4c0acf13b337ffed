#include "platform/physics/wheel_step.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {

namespace {

// Every ray of a run of wheels on one body, against what lies round them all.
void CastRun(const PhysicsScene& scene, std::vector<WheelWork>::iterator begin, std::vector<WheelWork>::iterator end,
             NearbyRays& rays) {
    Vector3 lo{0, 0, 0}, hi{0, 0, 0};
    bool any = false;
    for (auto it = begin; it != end; ++it) {
        if (it->contact.up == Vector3::Zero()) continue;
        Vector3 a = it->ray.origin, b = it->ray.origin + it->ray.direction * it->ray.distance;
        Vector3 mn = Min(a, b), mx = Max(a, b);
        lo = any ? Min(lo, mn) : mn;
        hi = any ? Max(hi, mx) : mx;
        any = true;
    }
    if (!any) return;
    rays.Gather(scene, lo, hi);
    for (auto it = begin; it != end; ++it) {
        WheelCollider::Contact& c = it->contact;
        RaycastHit hit;
        if (c.up == Vector3::Zero() || !rays.Cast(scene, it->ray, hit, &it->ground)) continue;
        c.hit = true;
        c.distance = hit.distance;
        c.point = hit.point;
        c.normal = hit.normal;
        c.collider = hit.collider;
        ++it->body->groundedWheels;
    }
}

}  // namespace

void StepWheels(PhysicsScene& scene, const std::vector<WheelCollider*>& wheels, Vector3 gravity, float dt,
                WheelScratch& scratch) {
    std::vector<WheelWork>& work = scratch.work;
    work.clear();
    scratch.owners.resize(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider* w = wheels[i];
        BodyRec* b = nullptr;
        if (w->isActiveAndEnabled()) b = scene.OwnerOf(w->object(), scratch.owners[i]);
        if (!b || !b->rigid()) {
            w->ClearGround();
            continue;
        }
        const Transform& t = w->transform();
        WheelWork& item = work.emplace_back();  // built in place: no copy of a whole step's record
        item.wheel = w;
        item.body = b;
        item.rotation = t.Rotation();
        WheelCollider::Contact& c = item.contact;
        c.up = Normalized(item.rotation * Vector3::Up());
        item.ray.origin = t.TransformPoint(w->center);
        item.ray.direction = -c.up;
        item.ray.distance = w->RayLength();
        item.ray.ignore = b;
        item.ray.matrixLayer = LayerOf(w->object());
    }
    // Counted over the bodies that have wheels only: a city holds far more bodies than cars.
    for (WheelWork& item : work) item.body->wheels = item.body->groundedWheels = 0;
    for (WheelWork& item : work) ++item.body->wheels;
    // A car's wheels come one after another: one broadphase query for each run of them.
    for (auto begin = work.begin(); begin != work.end();) {
        auto end = begin + 1;
        while (end != work.end() && end->body == begin->body) ++end;
        CastRun(scene, begin, end, scratch.rays);
        begin = end;
    }
    for (WheelWork& item : work)
        if (btRigidBody* body = item.body->rigid();
            !item.body->kinematic && body->getActivationState() != DISABLE_DEACTIVATION)
            body->forceActivationState(DISABLE_DEACTIVATION);  // a car must answer its pedals at once

    for (WheelWork& item : work) {
        WheelCollider& w = *item.wheel;
        BodyRec& b = *item.body;
        btRigidBody* body = b.rigid();
        WheelCollider::Contact& c = item.contact;
        c.forward = item.rotation * (w.SteerRotation() * Vector3::Forward());
        if (c.hit) {
            btVector3 rel = Bt(c.point) - body->getCenterOfMassPosition();
            btVector3 v = body->getVelocityInLocalPoint(rel);
            if (item.ground && item.ground->body && item.ground->body->rigid()) {
                btRigidBody* g = item.ground->body->rigid();
                v -= g->getVelocityInLocalPoint(Bt(c.point) - g->getCenterOfMassPosition());
            }
            c.velocity = V(v);
            float share = static_cast<float>(std::max(b.groundedWheels, 1));
            c.rolling = Normalized(ProjectOnPlane(c.forward, c.normal));
            c.across = Normalized(Cross(c.normal, c.rolling));
            const btVector3 fwd = Bt(c.rolling), side = Bt(c.across);
            auto massAlong = [&](const btVector3& dir) {
                if (b.kinematic || dir.length2() < 1e-12f) return 0.0f;
                btScalar denom = body->computeImpulseDenominator(Bt(c.point), dir);
                return denom > 0 ? static_cast<float>(1 / denom) / share : 0.0f;
            };
            c.forwardMass = massAlong(fwd);
            c.sideMass = massAlong(side);
            if (!b.kinematic && b.rb->useGravity)
                c.sprungWeight = b.builtMass * std::max(0.0f, -Dot(gravity, c.up)) / static_cast<float>(b.wheels);
        }
        WheelCollider::Output out = w.Step(c, dt);
        if (out.apply && !b.kinematic && IsFinite(out.force)) {
            body->applyForce(Bt(out.force), Bt(out.point) - body->getCenterOfMassPosition());
            body->activate(true);
        }
    }
}

}  // namespace carpark
