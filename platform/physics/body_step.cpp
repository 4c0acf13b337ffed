#include "platform/physics/body_step.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/pose_rotation.h"
#include "platform/physics/rigidbody.h"

namespace carpark {

namespace {

// The Bullet pose a body asked for with MovePosition/MoveRotation.
btTransform MoveTarget(const BodyRec& b, const Rigidbody::Requests& r) {
    const btTransform& pose = b.rigid()->getWorldTransform();
    Quaternion q = r.moveRotation ? Normalize(*r.moveRotation) : Q(pose.getRotation());
    Vector3 origin = r.movePosition ? *r.movePosition + q * Scale(b.rb->transform().LossyScale(), b.rb->centerOfMass())
                                    : V(pose.getOrigin());
    return btTransform(Bt(q), Bt(origin));
}

// Bullet keeps the force of gravity as the acceleration times the mass it had when either was
// last set, so the same acceleration is set again only after a change of mass.
void SetGravity(const PhysicsScene& scene, BodyRec& b, const btVector3& acceleration) {
    if (b.gravityKnown && b.gravitySet == acceleration && !scene.plainSteps()) return;
    b.rigid()->setGravity(acceleration);
    b.gravitySet = acceleration;
    b.gravityKnown = true;
}

}  // namespace

void ApplyRequests(PhysicsScene& scene, BodyRec& b, Vector3 gravity, float dt) {
    Rigidbody& rb = *b.rb;
    btRigidBody* body = b.rigid();
    b.moved = false;
    // Slept through the last step and asked nothing since: it lies as that step left it, with
    // the same velocities, pre-step values and bounds.
    b.idle = body && b.asleep && !b.kinematic && !rb.HasRequests() && !body->isActive();
    if (b.idle) return;
    // Cleared even from a body out of the simulation: what was asked of it there does not carry
    // over to when it comes back. Read where it lies, and cleared once read.
    const Rigidbody::Requests& r = rb.requests();
    if (!body) {
        rb.ClearRequests();
        return;
    }
    bool move = r.movePosition || r.moveRotation;
    if (b.kinematic) {
        if (move) {
            // Only the target is set: Bullet derives the velocity that carries the body there
            // over the step, so it pushes what is in its way.
            body->setWorldTransform(MoveTarget(b, r));
            b.moved = true;
        }
        rb.ClearRequests();
        SetGravity(scene, b, btVector3(0, 0, 0));
    } else {
        if (move) {
            btTransform pose = MoveTarget(b, r);
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
        }
        if (r.velocityChanged) {
            body->setLinearVelocity(Bt(rb.velocity()));
            body->setAngularVelocity(Bt(rb.angularVelocity()));
            body->activate(true);
        }
        Vector3 force = r.force + r.acceleration * b.builtMass;
        if (force != Vector3::Zero() || r.torque != Vector3::Zero()) {
            body->applyCentralForce(Bt(force));
            body->applyTorque(Bt(r.torque));
            body->activate(true);
        }
        rb.ClearRequests();
        if (body->isActive()) {
            // Bullet reads it only while the body is awake; one that an island wakes in the step
            // gets it here before the next.
            SetGravity(scene, b, rb.useGravity ? Bt(gravity) : btVector3(0, 0, 0));
            float keep = 1 / (1 + std::max(rb.drag, 0.0f) * dt);
            btVector3 v = body->getLinearVelocity();
            if (rb.dragOnSlideOnly) {
                btVector3 right = body->getWorldTransform().getBasis().getColumn(0);
                body->setLinearVelocity(v - right * (v.dot(right) * (1 - keep)));
            } else {
                body->setLinearVelocity(v * keep);
            }
            body->setAngularVelocity(body->getAngularVelocity() / (1 + std::max(rb.angularDrag, 0.0f) * dt));
        }
    }
    b.asleep = !b.kinematic && !body->isActive();
    // Asleep and not woken: it has not moved since its bounds were last set.
    if (!b.asleep) {
        scene.PlaceCarried(b);
        scene.UpdateBoundsBeforeStep(b);
    }
    b.preLinear = body->getLinearVelocity();
    b.preAngular = body->getAngularVelocity();
    b.preCentre = body->getCenterOfMassPosition();
}

void DropRequests(const std::vector<Rigidbody*>& bodies) {
    for (Rigidbody* rb : bodies)
        if (rb->HasRequests()) rb->ClearRequests();
}

void WriteBack(PhysicsScene& scene, BodyRec& b) {
    btRigidBody* body = b.rigid();
    if (!body) return;
    Rigidbody& rb = *b.rb;
    bool asleep = !b.kinematic && !body->isActive();
    // Idle before the step and still asleep: what the body reads is what the last step left.
    if (asleep && b.idle) return;
    if (asleep && b.asleep) {
        // Slept through the step: Bullet left it where its transform already is.
        rb.SetStepResult(V(body->getLinearVelocity()), V(body->getAngularVelocity()), true);
        return;
    }
    if (!b.kinematic || b.moved) {
        const btTransform& pose = body->getWorldTransform();
        Quaternion q = scene.plainSteps() ? Normalize(Q(pose.getRotation())) : UnitPoseRotation(Q(pose.getRotation()));
        scene.WritePose(b, V(pose.getOrigin()) - q * Scale(rb.transform().LossyScale(), rb.centerOfMass()), q);
    }
    rb.SetStepResult(V(body->getLinearVelocity()), V(body->getAngularVelocity()), asleep);
    scene.PlaceCarried(b);
    scene.UpdateBounds(b);
}

}  // namespace carpark
