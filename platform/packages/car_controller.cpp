#include "platform/packages/car_controller.h"

#include <cmath>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/packages/behaviour_preset.h"
#include "platform/packages/car_package.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {

namespace {
constexpr float kStopSpeed = 1.0f;  // m/s: below it "back" means reverse, not brake
constexpr float kPedalDeadZone = 0.05f;
// Of the torque the tyre takes at its peak, what traction control lets a spinning wheel keep.
constexpr float kSpinningTorqueShare = 0.3f;
}  // namespace

Rigidbody* CarController::body() const { return body_.On(object()); }

float CarController::forwardSpeed() const {
    Rigidbody* b = body();
    return b ? Dot(b->velocity(), transform().Forward()) : 0.0f;
}

WheelSet CarController::FrontWheels() const {
    WheelSet out;
    for (const auto* w : {&frontLeftWheel, &frontRightWheel})
        if (WheelCollider* p = w->get()) out.push_back(p);
    return out;
}

WheelSet CarController::RearWheels() const {
    WheelSet out;
    for (const auto* w : {&rearLeftWheel, &rearRightWheel})
        if (WheelCollider* p = w->get()) out.push_back(p);
    return out;
}

WheelSet CarController::AllWheels() const {
    WheelSet out = FrontWheels();
    for (WheelCollider* w : RearWheels()) out.push_back(w);
    return out;
}

void CarController::OnCreated() {
    // The body's drag damps its slide; the tyres and the air slow its rolling.
    if (Rigidbody* b = body()) b->dragOnSlideOnly = true;
}

CarController::Tuning CarController::CurrentTuning() const {
    Tuning t;
    for (WheelCollider* w : AllWheels()) t.wheels.emplace_back(w->forwardFriction, w->sidewaysFriction);
    t.maxSteerAngle = maxSteerAngle_;
    t.highSpeedSteerAngle = highSpeedSteerAngle_;
    t.steerHelper = steerHelper_;
    if (Rigidbody* b = body()) {
        t.drag = b->drag;
        t.angularDrag = b->angularDrag;
    }
    return t;
}

void CarController::Restore(const Tuning& t) {
    WheelSet wheels = AllWheels();
    for (size_t i = 0; i < wheels.size() && i < t.wheels.size(); ++i)
        std::tie(wheels[i]->forwardFriction, wheels[i]->sidewaysFriction) = t.wheels[i];
    maxSteerAngle_ = t.maxSteerAngle;
    highSpeedSteerAngle_ = t.highSpeedSteerAngle;
    steerHelper_ = t.steerHelper;
    if (Rigidbody* b = body()) {
        b->drag = t.drag;
        b->angularDrag = t.angularDrag;
    }
}

void CarController::ApplyPreset(const BehaviourPreset& preset) {
    // A car that has not started yet (one kept inactive, one spawned this frame) takes the
    // package's preset at its first physics step, once its own set-up is in place.
    if (!HasStarted()) {
        presetPending_ = true;
        return;
    }
    presetPending_ = false;
    if (preset.ownSetUp) {
        if (own_) Restore(*own_);
        own_.reset();
        return;
    }
    if (!own_) own_ = CurrentTuning();
    for (WheelCollider* w : FrontWheels()) {
        w->forwardFriction = preset.forwardFriction;
        w->sidewaysFriction = preset.frontSidewaysFriction;
    }
    for (WheelCollider* w : RearWheels()) {
        w->forwardFriction = preset.forwardFriction;
        w->sidewaysFriction = preset.rearSidewaysFriction;
    }
    maxSteerAngle_ = preset.maxSteerAngle;
    highSpeedSteerAngle_ = preset.highSpeedSteerAngle;
    steerHelper_ = preset.steerHelper;
    if (Rigidbody* b = body()) {
        if (preset.linearDrag >= 0) b->drag = preset.linearDrag;
        if (preset.angularDrag >= 0) b->angularDrag = preset.angularDrag;
    }
}

void CarController::OnPhysicsStep() {
    // After every started hook of the car, so the preset starts from its own set-up (its drift
    // toggle's normal tyres included).
    if (presetPending_) ApplyPreset(engine().System<CarPackage>().behaviourPreset());
    const Pose pose = ReadPose();
    ReadInput(pose);
    ApplyWheels(pose);
    HoldRoll(pose);
    PushAir(pose);
    HelpSteer(pose);
}

CarController::Pose CarController::ReadPose() const {
    Pose pose;
    pose.body = body();
    // One turn for the three axes: what Forward(), Right() and Up() would each work out again.
    const Quaternion turn = transform().Rotation();
    pose.forward = turn * Vector3::Forward();
    pose.right = turn * Vector3::Right();
    pose.up = turn * Vector3::Up();
    if (pose.body) pose.forwardSpeed = Dot(pose.body->velocity(), pose.forward);
    return pose;
}

void CarController::ReadInput(const Pose& pose) {
    throttle_ = brake_ = steer_ = 0;
    if (!canControl_ || engine().System<CarPackage>().DriverInputHeld()) return;
    const Input& input = engine().input;
    float vertical = Clamp(input.GetAxis("Vertical"), -1.0f, 1.0f);
    float horizontal = Clamp(input.GetAxis("Horizontal"), -1.0f, 1.0f);
    if (!engineRunning_ && autoStartEngine && std::fabs(vertical) > kPedalDeadZone) StartEngine();
    steer_ = horizontal;
    if (!engineRunning_) return;

    // Back on a car rolling forward brakes it; once it has (nearly) stopped it reverses. Forward
    // on a car rolling backwards brakes likewise.
    const float speed = pose.forwardSpeed;
    if (vertical > 0) {
        if (speed < -kStopSpeed)
            brake_ = vertical;
        else
            throttle_ = vertical;
    } else if (vertical < 0) {
        if (speed > kStopSpeed)
            brake_ = -vertical;
        else
            throttle_ = vertical * reverseTorqueFactor;
    }
}

void CarController::ApplyWheels(const Pose& pose) {
    float speed = std::fabs(pose.forwardSpeed);
    float steerLimit = Lerp(maxSteerAngle_, highSpeedSteerAngle_, maxSpeed > 0 ? speed / maxSpeed : 0.0f);
    float steer = steer_ * steerLimit + counterSteer * SlipAngle(pose);
    steer = Clamp(steer, -maxSteerAngle_, maxSteerAngle_);
    // Each set gathered once: the step asks for them three times.
    const WheelSet front = FrontWheels(), rear = RearWheels(), all = AllWheels();
    for (WheelCollider* w : front) w->steerAngle = steer;

    const WheelSet& driven = drive == Drive::Front ? front : drive == Drive::Rear ? rear : all;
    float torque = speed < maxSpeed ? throttle_ * DriveTorque(driven) : 0.0f;
    float perWheel = driven.empty() ? 0.0f : torque / static_cast<float>(driven.size());
    for (WheelCollider* w : all) {
        w->motorTorque = 0;
        w->brakeTorque = brake_ > 0 ? brake_ * maxBrakeTorque : (throttle_ == 0 ? idleBrakeTorque : 0.0f);
    }
    // Traction control: no wheel gets more torque than its tyre can put down, and a wheel that
    // spins past the grip's peak gets much less until it is back, so the drive stays at the
    // peak instead of spinning the wheel up onto the curve's lower tail.
    for (WheelCollider* w : driven) {
        WheelHit hit;
        if (!w->GetGroundHit(hit)) {
            w->motorTorque = perWheel;
            continue;
        }
        float most = w->peakForwardForce() * w->radius;
        if (std::fabs(hit.forwardSlip) > w->forwardFriction.extremumSlip) most *= kSpinningTorqueShare;
        w->motorTorque = Clamp(perWheel, -most, most);
    }
}

float CarController::SlipAngle(const Pose& pose) {
    if (!pose.body) return 0;
    const float along = pose.forwardSpeed;
    if (along < kStopSpeed) return 0;  // no slide to catch when crawling or reversing
    return std::atan2(Dot(pose.body->velocity(), pose.right), along) * kRad2Deg;
}

float CarController::DriveTorque(const WheelSet& driven) const {
    if (maxPower <= 0 || driven.empty()) return maxMotorTorque;
    // The gearbox keeps the engine at its power: torque times the driven wheels' mean spin.
    float spin = 0;
    for (WheelCollider* w : driven) spin += std::fabs(w->rpm()) * 2 * kPi / 60;
    spin /= static_cast<float>(driven.size());
    return spin * maxMotorTorque > maxPower ? maxPower / spin : maxMotorTorque;
}

void CarController::HoldRoll(const Pose& pose) {
    Rigidbody* b = pose.body;
    if (!b || b->isKinematic()) return;
    // Forces are only queued: the up and the centre of mass hold for both axles.
    const Vector3 up = Normalized(pose.up);
    const Vector3 centre = b->worldCenterOfMass();
    auto axle = [b, up, centre](WheelCollider* left, WheelCollider* right, float stiffness) {
        if (!left || !right || stiffness <= 0) return;
        float force = (left->SuspensionExtension() - right->SuspensionExtension()) * stiffness;
        if (left->isGrounded()) b->AddForceAtPosition(up * -force, left->transform().Position(), centre);
        if (right->isGrounded()) b->AddForceAtPosition(up * force, right->transform().Position(), centre);
    };
    axle(frontLeftWheel.get(), frontRightWheel.get(), antiRollFront);
    axle(rearLeftWheel.get(), rearRightWheel.get(), antiRollRear);
}

void CarController::PushAir(const Pose& pose) {
    Rigidbody* b = pose.body;
    if (!b || b->isKinematic() || dragArea <= 0) return;
    constexpr float kHalfAirDensity = 0.5f * 1.225f;  // kg/m³ at sea level
    Vector3 v = b->velocity();
    b->AddForce(v * (-kHalfAirDensity * dragArea * Magnitude(v)));
}

void CarController::HelpSteer(const Pose& pose) {
    // The arcade preset takes part of the sideways slide out while the wheels grip the road.
    if (steerHelper_ <= 0) return;
    Rigidbody* b = pose.body;
    if (!b || b->isKinematic()) return;
    bool grounded = false;
    for (WheelCollider* w : AllWheels()) grounded = grounded || w->isGrounded();
    if (!grounded) return;
    Vector3 v = b->velocity();
    const Vector3 right = pose.right;
    float slide = Dot(v, right);
    float share = Clamp01(steerHelper_ * engine().time.fixedDeltaTime);
    b->SetVelocity(v - right * (slide * share));
}

}  // namespace carpark
