#include "platform/packages/car_controller.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/packages/behavior_preset.h"
#include "platform/packages/car_package.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {

namespace {
constexpr float kStopSpeed = 1.0f;       // m/s: below it "back" means reverse, not brake
constexpr float kPedalDeadZone = 0.05f;
}  // namespace

Rigidbody* CarController::body() const { return object().Get<Rigidbody>(); }

float CarController::forwardSpeed() const {
    Rigidbody* b = body();
    return b ? Dot(b->velocity(), transform().Forward()) : 0.0f;
}

std::vector<WheelCollider*> CarController::FrontWheels() const {
    std::vector<WheelCollider*> out;
    for (const auto* w : {&frontLeftWheel, &frontRightWheel})
        if (WheelCollider* p = w->get()) out.push_back(p);
    return out;
}

std::vector<WheelCollider*> CarController::RearWheels() const {
    std::vector<WheelCollider*> out;
    for (const auto* w : {&rearLeftWheel, &rearRightWheel})
        if (WheelCollider* p = w->get()) out.push_back(p);
    return out;
}

std::vector<WheelCollider*> CarController::AllWheels() const {
    std::vector<WheelCollider*> out = FrontWheels();
    for (WheelCollider* w : RearWheels()) out.push_back(w);
    return out;
}

void CarController::OnCreated() {
    // Before any started hook, so a car's own set-up (a drift toggle) can still override it.
    ApplyPreset(engine().System<CarPackage>().behaviorPreset());
}

void CarController::ApplyPreset(const BehaviorPreset& preset) {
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
}

void CarController::OnPhysicsStep() {
    ReadInput();
    ApplyWheels();
    HelpSteer();
}

void CarController::ReadInput() {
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
    float speed = forwardSpeed();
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

void CarController::ApplyWheels() {
    float speed = std::fabs(forwardSpeed());
    float steerLimit = Lerp(maxSteerAngle_, highSpeedSteerAngle_, maxSpeed > 0 ? speed / maxSpeed : 0.0f);
    for (WheelCollider* w : FrontWheels()) w->steerAngle = steer_ * steerLimit;

    std::vector<WheelCollider*> driven = drive == Drive::Front  ? FrontWheels()
                                         : drive == Drive::Rear ? RearWheels()
                                                                : AllWheels();
    float torque = speed < maxSpeed ? throttle_ * maxMotorTorque : 0.0f;
    float perWheel = driven.empty() ? 0.0f : torque / static_cast<float>(driven.size());
    for (WheelCollider* w : AllWheels()) {
        w->motorTorque = 0;
        w->brakeTorque = brake_ > 0 ? brake_ * maxBrakeTorque : (throttle_ == 0 ? idleBrakeTorque : 0.0f);
    }
    for (WheelCollider* w : driven) w->motorTorque = perWheel;
}

void CarController::HelpSteer() {
    // The arcade preset takes part of the sideways slide out while the wheels grip the road.
    if (steerHelper_ <= 0) return;
    Rigidbody* b = body();
    if (!b || b->isKinematic()) return;
    bool grounded = false;
    for (WheelCollider* w : AllWheels()) grounded = grounded || w->isGrounded();
    if (!grounded) return;
    Vector3 v = b->velocity();
    Vector3 right = transform().Right();
    float slide = Dot(v, right);
    float share = Clamp01(steerHelper_ * engine().time.fixedDeltaTime);
    b->SetVelocity(v - right * (slide * share));
}

}  // namespace carpark
