#pragma once
// A body moved by the physics simulation.
//
// Changes (mass, drag, kinematic...) take effect at the next physics step. Moving the
// object's transform from game code teleports the body at the next step (velocity kept).
// Velocities read here are those after the last step; forces added between steps act in the
// next step only.
#include <optional>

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
    // The least mass anything divides by, so a massless body or wheel load stays finite.
    static constexpr float kMinMass = 0.001f;

    float drag = 0;  // linear damping per second
    // A car's body: its linear drag damps only the motion along its right axis (a slide), since
    // rolling along its wheels is for its tyres, brakes and the air to slow.
    bool dragOnSlideOnly = false;
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;

    float mass() const { return mass_; }  // kilograms; below a gram counts as a gram
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }  // moved only by MovePosition/MoveRotation or its transform
    void SetKinematic(bool kinematic);
    Vector3 centerOfMass() const { return centerOfMass_; }  // in the object's local space
    void SetCenterOfMass(Vector3 centre);

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 point);  // world force at a world point
    // The same with worldCenterOfMass() already at hand, for a caller adding several forces while
    // the body stands still (between steps): the centre is not worked out again for each.
    // Inline: the car's anti-roll bars add four a step.
    void AddForceAtPosition(Vector3 force, Vector3 point, Vector3 worldCentre) {
        if (isKinematic_) return;
        asked_.force += force;
        asked_.torque += Cross(point - worldCentre, force);
        Asked();
    }

    Vector3 worldCenterOfMass() const;
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Kinematic bodies travel to the pose during the next step and push what is in the way;
    // dynamic bodies are placed there at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    bool IsSleeping() const { return sleeping_; }

    void OnAttached() override;
    void OnDestroyed() override;
    void OnActiveChanged() override;

    // Host side: what was asked of the body since the last step, which the physics world reads
    // where it lies and clears before each step, and what the step left.
    struct Requests {
        Vector3 force, acceleration, torque;  // world axes
        bool velocityChanged = false;         // velocity() and angularVelocity() were set
        std::optional<Vector3> movePosition;
        std::optional<Quaternion> moveRotation;
    };
    const Requests& requests() const { return asked_; }
    void ClearRequests() { asked_ = Requests{}; }
    bool HasRequests() const {
        return asked_.velocityChanged || asked_.movePosition || asked_.moveRotation ||
               asked_.force != Vector3::Zero() || asked_.acceleration != Vector3::Zero() ||
               asked_.torque != Vector3::Zero();
    }
    void SetStepResult(Vector3 velocity, Vector3 angularVelocity, bool sleeping);
    float effectiveMass() const;
    // Set by the physics world while the body is out of the simulation: a request then tells the
    // world, which otherwise need not look at the body to drop what was asked of it.
    void SetOutside(bool outside) { outside_ = outside; }

private:
    void Changed();  // tells the physics world to look at this body again
    void Asked() {
        if (outside_) [[unlikely]]
            AskedOutside();
    }
    void AskedOutside();

    float mass_ = 1;
    bool isKinematic_ = false;
    Vector3 centerOfMass_;
    Vector3 velocity_, angularVelocity_;
    Requests asked_;  // gathered for the next step
    bool sleeping_ = false;
    bool outside_ = false;
};

}  // namespace carpark
