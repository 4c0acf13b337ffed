#pragma once
// A wheel of a car: a suspension ray along the object's down axis, a spring-damper holding the
// car body up, and tyre forces from the wheel's slip through two friction curves. It sits on a
// child object of the car body and drives that body.
#include <algorithm>

#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace carpark {

class Collider;
class Rigidbody;

struct JointSpring {
    float spring = 0;          // newtons per metre
    float damper = 0;          // newtons per metre per second
    float targetPosition = 0;  // where the loaded wheel rests along the travel: 1 fully extended, 0 fully compressed
};

// Grip as a function of slip: rises from 0 to the extremum, falls or rises to the asymptote,
// then stays flat; scaled by stiffness.
struct WheelFrictionCurve {
    float extremumSlip = 0;
    float extremumValue = 0;
    float asymptoteSlip = 0;
    float asymptoteValue = 0;
    float stiffness = 0;

    // Grip factor for a slip; odd in slip (the sign follows the slip), never NaN.
    float Evaluate(float slip) const;
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    float forwardSlip = 0;   // negative while driving harder than the ground moves, positive while braking
    float sidewaysSlip = 0;  // sideways speed over rolling speed
    float force = 0;         // suspension force, newtons
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    Vector3 center;  // top of the suspension travel, in the object's local space
    float radius = 0.35f;
    float wheelMass = 20;
    float suspensionDistance = 0.2f;
    float forceAppPointDistance = 0;  // tyre and suspension forces act this far above the contact
    JointSpring suspensionSpring{35000, 4500, 0.5f};
    WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
    // Tyre load sensitivity: grip grows as load^(1 - loadSensitivity) about the wheel's share of
    // its body's weight, so a wheel loaded twice as much grips less than twice as hard. 0 keeps
    // grip in proportion to load.
    float loadSensitivity = 0;
    float motorTorque = 0;  // newton-metres, positive drives forward
    float brakeTorque = 0;  // newton-metres, stops the wheel's spin
    float steerAngle = 0;   // degrees about the object's up, positive turns right

    // Where the visible wheel goes: down the travel by the current suspension length, steered
    // and turned by the wheel's spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The same in the space of the wheel's parent, worked out there, for a model beside the wheel
    // under the same parent: no trip through the world and back.
    void GetPoseInParent(Vector3& position, Quaternion& rotation) const;
    // The turn of `steerAngle` about the object's up; worked out again only when the angle changes.
    Quaternion SteerRotation() const;
    bool isGrounded() const { return grounded_; }
    // How far the wheel hangs down its travel: 0 pressed fully up, 1 fully extended. Inline, with
    // rpm and GetGroundHit: the car asks every step, mostly for one field of the hit.
    float SuspensionExtension() const {
        float travel = std::max(suspensionDistance, 0.0f);
        if (travel <= 0 || suspensionLength_ < 0) return 1;
        return Clamp01(suspensionLength_ / travel);
    }
    // The most the tyre could pull along its rolling direction in the last step (newtons, at
    // the forward curve's peak under its load); 0 in the air.
    float peakForwardForce() const { return grounded_ ? peakForwardForce_ : 0.0f; }
    float rpm() const { return angularVelocity_ * 60.0f / (2.0f * kPi); }
    bool GetGroundHit(WheelHit& hit) const {
        if (!grounded_) return false;
        hit = hit_;
        return true;
    }
    Rigidbody* attachedRigidbody() const;

    void OnAttached() override;
    void OnDestroyed() override;

    // Host side: one step of the wheel on its body, worked out by the physics world.
    struct Contact {
        bool hit = false;
        float distance = 0;  // from the top of the travel to the ground
        Vector3 point, normal;
        Collider* collider = nullptr;
        Vector3 up;              // suspension axis (world)
        Vector3 forward;         // steered rolling direction (world)
        Vector3 rolling;         // `forward` laid in the ground plane, unit; zero where it meets the ground square
        Vector3 across;          // the ground normal across `rolling`, unit
        Vector3 velocity;        // of the body at the contact, relative to the ground
        float forwardMass = 0;   // share of the body's effective mass along the rolling direction
        float sideMass = 0;      // and across it
        float sprungWeight = 0;  // share of the body's weight along the suspension, newtons
    };
    struct Output {
        bool apply = false;
        Vector3 force;  // on the body
        Vector3 point;  // where it acts
    };
    Output Step(const Contact& contact, float dt);
    // How far below the top of the travel the ground is looked for: the travel and the radius.
    float RayLength() const;
    void ClearGround();  // off any body: no ground, no forces

private:
    void Lift(float dt);  // a step in the air
    // The visible wheel's pose in a frame where the wheel turns by `frame`, its travel starts
    // at `top` and runs down `up`.
    void PoseIn(Quaternion frame, Vector3 top, Vector3 up, Vector3& position, Quaternion& rotation) const;
    float Inertia() const;
    // The forward curve's most grip, at its extremum or its asymptote; worked out again only when
    // the curve changes.
    float PeakForwardGrip();
    Quaternion SpinRotation() const;  // the turn of spinAngle_ about the object's right, cached like the steer's

    float angularVelocity_ = 0;    // radians per second, positive rolling forward
    float spinAngle_ = 0;          // degrees
    float suspensionLength_ = -1;  // current length of the travel; < 0 before the first step
    bool grounded_ = false;
    float peakForwardForce_ = 0;
    WheelHit hit_;
    mutable AngleAxisCache steer_{Vector3::Up()};
    WheelFrictionCurve peakCurve_;  // the curve `peakGrip_` was worked out for, bit for bit
    bool peakKnown_ = false;
    float peakGrip_ = 0;
    mutable AngleAxisCache spin_{Vector3::Right()};
};

}  // namespace carpark
