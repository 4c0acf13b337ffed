#pragma once
// A body moved by the physics simulation.
//
// Field changes (mass, drag, isKinematic...) take effect at the next physics step. Moving the
// object's transform from game code teleports the body at the next step (velocity kept).
// Velocities read here are those after the last step; forces added between steps act in the
// next step only.
#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace carpark {

enum class ForceMode {
    Force,           // newtons, over the next step
    Impulse,         // newton-seconds, at once
    Acceleration,    // metres per second squared, over the next step, whatever the mass
    VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    float mass = 1;             // kilograms; below a gram counts as a gram
    float drag = 0;             // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool isKinematic = false;   // moved only by MovePosition/MoveRotation or its transform
    bool useGravity = true;
    Vector3 centerOfMass;       // in the object's local space

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 point);  // world force at a world point
    void AddTorque(Vector3 torque);                         // newton-metres, world axes
    void AddRelativeForce(Vector3 force);                   // force in the object's local axes

    Vector3 worldCenterOfMass() const;
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Kinematic bodies travel to the pose during the next step and push what is in the way;
    // dynamic bodies are placed there at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void WakeUp();
    bool IsSleeping() const { return sleeping_; }

    void OnAttached() override;
    void OnDestroyed() override;

private:
    friend class PhysicsWorld;
    float EffectiveMass() const;

    Vector3 velocity_, angularVelocity_;
    Vector3 force_, acceleration_, torque_;  // gathered for the next step
    bool velocityChanged_ = false;
    bool wakeRequested_ = false;
    bool sleeping_ = false;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
};

}  // namespace carpark
