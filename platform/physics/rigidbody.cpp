/*
 * Takes what game code asks of a body and passes it on by two routes. A setting is stored and, if
 * it differs from the old value, reported to the PhysicsWorld through Changed; motion is gathered
 * in asked_, and the world is told only while the body is outside the simulation. SetStepResult
 * closes the loop by writing back the velocities that the getters and the next impulse start from.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace carpark {

// A mass of 0 counts here as 0.001, so an impulse of 1 adds 1000 m/s instead of dividing by zero;
// mass() still returns 0.
float Rigidbody::effectiveMass() const { return std::max(mass_, kMinMass); }

void Rigidbody::Changed() {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->MarkChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    if (mass == mass_) return;
    mass_ = mass;
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetCenterOfMass(Vector3 centre) {
    if (centre == centerOfMass_) return;
    centerOfMass_ = centre;
    Changed();
}

void Rigidbody::AskedOutside() {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->AskedOutside();
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    asked_.velocityChanged = true;
    Asked();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    asked_.velocityChanged = true;
    Asked();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            asked_.force += force;
            Asked();
            break;
        case ForceMode::Acceleration:
            asked_.acceleration += force;
            Asked();
            break;
        // Goes through velocity_ at once, so impulses add up between steps: two of 10 on a 5 kg
        // body at rest give 2, then 4 m/s.
        case ForceMode::Impulse: SetVelocity(velocity_ + force / effectiveMass()); break;
        case ForceMode::VelocityChange: SetVelocity(velocity_ + force); break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 point) {
    if (!isKinematic_) AddForceAtPosition(force, point, worldCenterOfMass());
}

Vector3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass_); }

// The spin adds its cross product with the arm from the centre of mass: at 2 rad/s, a point 3 m
// off the axis gains 6 m/s.
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    return velocity_ + Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::MovePosition(Vector3 position) {
    asked_.movePosition = position;
    Asked();
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    asked_.moveRotation = rotation;
    Asked();
}

void Rigidbody::OnAttached() { engine().System<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDestroyed() {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

void Rigidbody::OnActiveChanged() { Changed(); }

// Writes the fields directly, since SetVelocity would set velocityChanged and turn the step's own
// result into a new request.
void Rigidbody::SetStepResult(Vector3 velocity, Vector3 angularVelocity, bool sleeping) {
    velocity_ = velocity;
    angularVelocity_ = angularVelocity;
    sleeping_ = sleeping;
}

}  // namespace carpark
