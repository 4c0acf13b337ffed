#include "platform/physics/wheel_step.h"

#include <algorithm>
#include <cstdint>
#include <bit>
#include <span>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {

namespace {

// Bit for bit (0 and -0 differ), float by float from where each one lies: gathering the floats
// into a record first and comparing it whole made the loads wait on the stores just made.
uint32_t Differ(float a, float b) { return std::bit_cast<uint32_t>(a) ^ std::bit_cast<uint32_t>(b); }
uint32_t Differ(Vector3 a, Vector3 b) { return Differ(a.x, b.x) | Differ(a.y, b.y) | Differ(a.z, b.z); }
uint32_t Differ(Quaternion a, Quaternion b) {
    return Differ(a.x, b.x) | Differ(a.y, b.y) | Differ(a.z, b.z) | Differ(a.w, b.w);
}
bool SameBits(const WheelPlacement::Inputs& a, const WheelPlacement::Inputs& b) {
    return (Differ(a.local, b.local) | Differ(a.steer, b.steer) | Differ(a.scale, b.scale) |
            Differ(a.position, b.position) | Differ(a.center, b.center)) == 0;
}

// The wheel's point, up and steered forward in the frame of its body's transform `top`, up its
// local poses; false when `top` is not above it.
bool InBodyFrame(const WheelCollider& w, const Transform& top, Quaternion steer, Vector3& point, Vector3& up,
                 Vector3& forward) {
    Vector3 p = w.center;
    Quaternion turn = Quaternion::Identity();  // the wheel's in the body's frame
    for (const Transform* t = &w.transform(); t != &top; t = t->parent()) {
        if (!t) return false;
        const Quaternion local = t->LocalRotation();
        p = local * Scale(t->LocalScale(), p) + t->LocalPosition();
        turn = local * turn;
    }
    point = p;
    up = turn * Vector3::Up();
    forward = turn * (steer * Vector3::Forward());
    return true;
}

// The wheel's ray origin, up and steered forward in the world from its body's simulated pose,
// which Bullet holds at hand, and the wheel's pose in the body's frame (a level or two of local
// poses): no walk up the parents above the body. The body's pose is its transform's, as the last
// step wrote it back or a teleport set it, but for a body moved with MovePosition this step: a
// moving body starts the step where it was moved to, and its wheels look for the ground there; a
// kinematic one is only headed there (Bullet holds the target), so its wheels, like those of a
// body not at unit scale, are left to the transforms (false).
// `kept` holds the wheel's placement in the body's frame from the last step.
bool PlaceFromBody(const WheelCollider& w, const BodyRec& b, WheelPlacement& kept, Vector3& origin, Vector3& up,
                   Vector3& forward) {
    if (b.builtScale != Vector3::One() || (b.kinematic && b.moved)) return false;
    const Transform& top = b.rb->transform();
    const Transform& own = w.transform();
    const Quaternion steer = w.SteerRotation();
    Vector3 p, upIn, forwardIn;
    if (&own == &top || own.parent() == &top) {
        WheelPlacement::Inputs in{Quaternion::Identity(), steer, Vector3::Zero(), Vector3::Zero(), w.center};
        if (&own != &top) {
            in.local = own.LocalRotation();
            in.scale = own.LocalScale();
            in.position = own.LocalPosition();
        }
        if (kept.wheel != &own || kept.top != &top || !SameBits(kept.inputs, in)) {
            InBodyFrame(w, top, steer, kept.point, kept.up, kept.forward);
            kept.wheel = &own;
            kept.top = &top;
            kept.inputs = in;
        }
        p = kept.point;
        upIn = kept.up;
        forwardIn = kept.forward;
    } else if (!InBodyFrame(w, top, steer, p, upIn, forwardIn)) {
        return false;
    }
    const btTransform& pose = b.rigid()->getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    origin = V(pose.getOrigin() + basis * Bt(p - b.rb->centerOfMass()));
    up = V(basis * Bt(upIn));
    forward = V(basis * Bt(forwardIn));
    return true;
}

// Every ray of a run of wheels on one body, against what lies round them all.
void CastRun(const PhysicsScene& scene, std::span<WheelWork>::iterator begin, std::span<WheelWork>::iterator end,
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
    // The run's rays all leave out their own body and triggers.
    rays.GatherKept(scene, lo, hi, begin->body, false);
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
    // Records are kept for the most wheels yet and written over in place, not cleared whole: the
    // fields a step reads before it sets them are reset below.
    if (scratch.work.size() < wheels.size()) scratch.work.resize(wheels.size());
    size_t count = 0;
    scratch.owners.resize(wheels.size());
    scratch.placements.resize(wheels.size());
    const bool plain = scene.plainSteps();
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider* w = wheels[i];
        BodyRec* b = nullptr;
        if (w->isActiveAndEnabled()) b = scene.OwnerOf(w->object(), scratch.owners[i]);
        if (!b || !b->rigid()) {
            w->ClearGround();
            continue;
        }
        WheelWork& item = scratch.work[count++];
        item.wheel = w;
        item.body = b;
        item.ground = nullptr;
        WheelCollider::Contact& c = item.contact;
        c.hit = false;
        c.sprungWeight = 0;
        Vector3 up;
        if (plain || !PlaceFromBody(*w, *b, scratch.placements[i], item.ray.origin, up, c.forward)) {
            const Transform& t = w->transform();
            const Quaternion rotation = t.Rotation();
            up = rotation * Vector3::Up();
            c.forward = rotation * (w->SteerRotation() * Vector3::Forward());
            item.ray.origin = t.TransformPoint(w->center);
        }
        c.up = Normalized(up);
        item.ray.direction = -c.up;
        item.ray.distance = w->RayLength();
        item.ray.ignore = b;
        item.ray.matrixLayer = LayerOf(w->object());
    }
    const std::span<WheelWork> work(scratch.work.data(), count);
    // Counted over the bodies that have wheels only: a city holds far more bodies than cars.
    for (WheelWork& item : work) item.body->wheels = item.body->groundedWheels = 0;
    for (WheelWork& item : work) ++item.body->wheels;
    // A car's wheels come one after another: one broadphase query for each run of them.
    size_t runs = 0;
    for (auto begin = work.begin(); begin != work.end(); ++runs) {
        auto end = begin + 1;
        while (end != work.end() && end->body == begin->body) ++end;
        if (scratch.rays.size() <= runs) scratch.rays.resize(runs + 1);
        CastRun(scene, begin, end, scratch.rays[runs]);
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
        if (c.hit) {
            btVector3 rel = Bt(c.point) - body->getCenterOfMassPosition();
            btVector3 v = body->getVelocityInLocalPoint(rel);
            if (item.ground && item.ground->body && item.ground->body->rigid()) {
                btRigidBody* g = item.ground->body->rigid();
                v -= g->getVelocityInLocalPoint(Bt(c.point) - g->getCenterOfMassPosition());
            }
            c.velocity = V(v);
            float share = static_cast<float>(std::max(b.groundedWheels, 1));
            // The hit's normal is unit (or zero): laying the direction in its plane needs no division
            // by its length, and the normal crossed with a unit direction in its plane is unit.
            c.rolling = Normalized(c.forward - c.normal * Dot(c.forward, c.normal));
            c.across = Cross(c.normal, c.rolling);
            const btVector3 fwd = Bt(c.rolling), side = Bt(c.across);
            auto massAlong = [&](const btVector3& dir) {
                if (b.kinematic || dir.length2() < 1e-12f) return 0.0f;
                btScalar denom = body->computeImpulseDenominator(Bt(c.point), dir);
                return denom > 0 ? static_cast<float>(1 / (denom * share)) : 0.0f;
            };
            c.forwardMass = massAlong(fwd);
            c.sideMass = massAlong(side);
            if (!b.kinematic && b.rb->useGravity)
                c.sprungWeight = b.builtMass * std::max(0.0f, -Dot(gravity, c.up)) / static_cast<float>(b.wheels);
        }
        WheelCollider::Output out = w.Step(c, dt);
        if (out.apply && !b.kinematic && IsFinite(out.force)) {
            body->applyForce(Bt(out.force), Bt(out.point) - body->getCenterOfMassPosition());
            // activate(true), out of line in Bullet: on a body that never sleeps (every wheeled one
            // not kinematic, just above) it only starts the sleep timer again.
            if (body->getActivationState() == DISABLE_DEACTIVATION)
                body->setDeactivationTime(0);
            else
                body->activate(true);
        }
    }
}

}  // namespace carpark
