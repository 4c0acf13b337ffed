#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace carpark {

namespace {
constexpr float kMinRadius = 0.01f;
constexpr float kMinWheelMass = 0.01f;
// Below this rolling speed slip is measured against it, so a car at rest has finite slip.
constexpr float kMinSlipSpeed = 1.0f;
// Past this slip ratio the tyre grips no better, so surplus motor torque only spins the wheel;
// capping the spin there keeps a later brake or a change of grip acting at once.
constexpr float kMaxSlipRatio = 2.0f;
// Free spin of a wheel in the air, as a rim speed.
constexpr float kMaxAirRimSpeed = 60.0f;
// Halvings of the sliding tyre's pull: a thousandth of an upper bound of a few hundred
// newton-seconds at most.
constexpr int kGripIterations = 12;

// Evaluate, inlined into the sliding tyre's halving, which asks a dozen times a step.
[[gnu::always_inline]] inline float Grip(const WheelFrictionCurve& curve, float slip) {
    const auto [extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness] = curve;
    float s = std::fabs(slip);
    if (!(s == s)) return 0;  // NaN
    float value;
    if (s < extremumSlip) {
        // Steep at first, flat at the extremum.
        float t = s / extremumSlip;
        value = extremumValue * (1.5f * t - 0.5f * t * t * t);
    } else if (s < asymptoteSlip) {
        float u = (s - std::max(extremumSlip, 0.0f)) / (asymptoteSlip - std::max(extremumSlip, 0.0f));
        value = extremumValue + (asymptoteValue - extremumValue) * SmoothStep01(u);
    } else {
        value = asymptoteValue;
    }
    value *= stiffness;
    return slip < 0 ? -value : value;
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const { return Grip(*this, slip); }

Rigidbody* WheelCollider::attachedRigidbody() const { return object().GetInParent<Rigidbody>(); }

float WheelCollider::Inertia() const {
    float r = std::max(radius, kMinRadius);
    return 0.5f * std::max(wheelMass, kMinWheelMass) * r * r;
}

float WheelCollider::RayLength() const { return std::max(suspensionDistance, 0.0f) + std::max(radius, kMinRadius); }

void WheelCollider::PoseIn(Quaternion frame, Vector3 top, Vector3 up, Vector3& position, Quaternion& rotation) const {
    float travel = std::max(suspensionDistance, 0.0f);
    float length = suspensionLength_ < 0 ? travel : suspensionLength_;
    position = top - Normalized(up) * length;
    rotation = frame * SteerRotation() * SpinRotation();
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    PoseIn(t.Rotation(), t.TransformPoint(center), t.Up(), position, rotation);
}

void WheelCollider::GetPoseInParent(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const Transform* parent = t.parent();
    if (parent && parent->LossyScale() == Vector3::One()) {
        Quaternion local = t.LocalRotation();
        PoseIn(local, local * Scale(t.LocalScale(), center) + t.LocalPosition(), local * Vector3::Up(), position,
               rotation);
        return;
    }
    // At the root the parent's space is the world; under a scaled parent the travel scales too.
    GetWorldPose(position, rotation);
    if (!parent) return;
    position = parent->InverseTransformPoint(position);
    rotation = Inverse(parent->Rotation()) * rotation;
}

void WheelCollider::ClearGround() {
    grounded_ = false;
    hit_ = {};
}

void WheelCollider::Lift(float dt) {
    ClearGround();
    suspensionLength_ = std::max(suspensionDistance, 0.0f);
    float inertia = Inertia();
    float w = angularVelocity_ + motorTorque * dt / inertia;
    w = MoveTowards(w, 0.0f, std::max(brakeTorque, 0.0f) * dt / inertia);
    float limit = kMaxAirRimSpeed / std::max(radius, kMinRadius);
    angularVelocity_ = Clamp(w, -limit, limit);
    spinAngle_ = Repeat(spinAngle_ + angularVelocity_ * dt * kRad2Deg, 360.0f);
}

// Every wheel asks every step, and most hold still: the sine and cosine once per new angle.
Quaternion WheelCollider::SteerRotation() const { return steer_(steerAngle); }

// A model is posed every step; a wheel at rest (a parked or stopped car) keeps its angle.
Quaternion WheelCollider::SpinRotation() const { return spin_(spinAngle_); }

float WheelCollider::PeakForwardGrip() {
    if (!peakKnown_ || std::memcmp(&peakCurve_, &forwardFriction, sizeof peakCurve_) != 0) {
        peakCurve_ = forwardFriction;
        peakKnown_ = true;
        peakGrip_ = std::max(std::fabs(forwardFriction.Evaluate(forwardFriction.extremumSlip)),
                             std::fabs(forwardFriction.Evaluate(forwardFriction.asymptoteSlip)));
    }
    return peakGrip_;
}

WheelCollider::Output WheelCollider::Step(const Contact& c, float dt) {
    if (!c.hit || dt <= 0) {
        Lift(dt);
        return {};
    }
    float travel = std::max(suspensionDistance, 0.0f);
    float r = std::max(radius, kMinRadius);
    float length = Clamp(c.distance - r, 0.0f, travel);
    suspensionLength_ = length;
    grounded_ = true;

    // Suspension: the spring works about the loaded rest point, so a car rests at its target
    // position whatever the spring rate; it only ever pushes.
    float compression = travel - length;
    float rest = travel * (1 - Clamp01(suspensionSpring.targetPosition));
    float compressionSpeed = -Dot(c.velocity, c.up);
    float load = c.sprungWeight + suspensionSpring.spring * (compression - rest) +
                 suspensionSpring.damper * compressionSpeed;
    load = std::max(load, 0.0f);
    // What the tyre grips with: the load, bent by its sensitivity about the static share.
    float gripLoad = load;
    if (loadSensitivity > 0 && c.sprungWeight > 0)
        gripLoad = c.sprungWeight * std::pow(load / c.sprungWeight, 1 - Clamp01(loadSensitivity));

    // Rolling and side directions in the ground plane, as the wheel step laid them.
    Vector3 forward = c.rolling, side = c.across;
    if (forward == Vector3::Zero()) {
        forward = Normalized(c.forward);
        side = Normalized(Cross(c.normal, forward));
    }
    float vLong = Dot(c.velocity, forward);
    float vLat = Dot(c.velocity, side);
    float slipSpeed = std::max(std::fabs(vLong), kMinSlipSpeed);

    // Along the rolling direction: the motor spins the wheel, the tyre couples the wheel's rim
    // to the ground, the brake holds the wheel. The impulse that would leave the rim rolling with
    // the ground is solved for, then bounded by the grip the friction curve gives at the slip the
    // wheel is left with.
    float inertia = Inertia();
    float w = angularVelocity_ + motorTorque * dt / inertia;
    float brake = std::max(brakeTorque, 0.0f) * dt;
    float mF = std::max(c.forwardMass, Rigidbody::kMinMass);
    float P = -vLong * mF;  // wheel held still by the brake and the car stopped with it
    if (std::fabs(P * r - inertia * w) > brake) {
        // The brake slips: it acts in full against the wheel's turn.
        float a = r * r / inertia + 1 / mF;
        for (float sense : {1.0f, -1.0f}) {
            float b = -sense * brake;
            P = (w * r + b * r / inertia - vLong) / a;
            float after = w - P * r / inertia + b / inertia;
            if (after * sense >= 0) break;
        }
    }
    auto slipAfter = [&](float impulse) {
        float turn = MoveTowards(w - impulse * r / inertia, 0.0f, brake / inertia);
        return (turn * r - (vLong + impulse / mF)) / slipSpeed;
    };
    float grip = gripLoad * dt;
    float peak = grip * PeakForwardGrip();
    peakForwardForce_ = peak / dt;
    if (std::fabs(P) > peak) {
        // More than the tyre holds: it slides, and pulls with the grip at the slip that remains
        // after the pull, the balance found by halving. Judging the slip before the pull instead
        // would let one step of motor torque throw a wheel far past the curve's peak.
        float sense = P < 0 ? -1.0f : 1.0f, lo = 0, hi = std::fabs(P);
        for (int i = 0; i < kGripIterations; ++i) {
            float mid = 0.5f * (lo + hi);
            if (mid < grip * std::fabs(Grip(forwardFriction, slipAfter(sense * mid))))
                lo = mid;
            else
                hi = mid;
        }
        P = sense * lo;
    }
    float slip = slipAfter(P);
    float spin = MoveTowards(w - P * r / inertia, 0.0f, brake / inertia);
    float slack = slipSpeed * kMaxSlipRatio;
    angularVelocity_ = Clamp(spin, (vLong - slack) / r, (vLong + slack) / r);
    spinAngle_ = Repeat(spinAngle_ + angularVelocity_ * dt * kRad2Deg, 360.0f);

    // Across: the impulse that stops the sideways slide, bounded the same way.
    float sideSlip = vLat / slipSpeed;
    float maxLat = gripLoad * std::fabs(Grip(sidewaysFriction, sideSlip)) * dt;
    float Q = Clamp(-vLat * std::max(c.sideMass, Rigidbody::kMinMass), -maxLat, maxLat);

    hit_.point = c.point;
    hit_.normal = c.normal;
    hit_.forwardSlip = -slip;
    hit_.sidewaysSlip = sideSlip;
    hit_.force = load;
    hit_.collider = c.collider;

    Output out;
    out.apply = true;
    out.force = c.up * load + (forward * P + side * Q) / dt;
    out.point = c.point + c.up * forceAppPointDistance;
    return out;
}

void WheelCollider::OnAttached() { engine().System<PhysicsWorld>().Register(*this); }

void WheelCollider::OnDestroyed() {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace carpark
