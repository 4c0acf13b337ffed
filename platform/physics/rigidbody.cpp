#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace carpark {

namespace {
constexpr float kMinMass = 0.001f;
}

float Rigidbody::EffectiveMass() const { return std::max(mass, kMinMass); }

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    velocityChanged_ = true;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    velocityChanged_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: SetVelocity(velocity_ + force / EffectiveMass()); break;
        case ForceMode::VelocityChange: SetVelocity(velocity_ + force); break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 point) {
    if (isKinematic) return;
    force_ += force;
    torque_ += Cross(point - worldCenterOfMass(), force);
}

void Rigidbody::AddTorque(Vector3 torque) {
    if (isKinematic) return;
    torque_ += torque;
}

void Rigidbody::AddRelativeForce(Vector3 force) { AddForce(transform().Rotation() * force); }

Vector3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass); }

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    return velocity_ + Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::MovePosition(Vector3 position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    moveRotation_ = rotation;
    hasMoveRotation_ = true;
}

void Rigidbody::WakeUp() { wakeRequested_ = true; }

void Rigidbody::OnAttached() { engine().System<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDestroyed() {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace carpark
