#pragma once
// The car-controller package's car: the behaviour on a car's root that turns the driver's input
// into wheel torque and steering through the car's four wheel colliders.
//
// Input comes from the axes "Vertical" (throttle forward, back to brake and then reverse) and
// "Horizontal" (steering), in both control modes: the on-screen controls of the touch mode drive
// the same axes. It reaches the car only while the car is controllable and its engine runs, and
// not while a camera that takes the driver's controls is the main one (see DriverInputCamera); a
// controllable car with its engine stopped starts it at the first touch of the throttle.
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/kept_component.h"
#include "platform/core/ref.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {

class Rigidbody;

// Some of a car's wheels, held without a heap list: the car asks for them every step.
class WheelSet {
public:
    void push_back(WheelCollider* w) {
        if (count_ < at_.size()) at_[count_++] = w;
    }
    WheelCollider* const* begin() const { return at_.data(); }
    WheelCollider* const* end() const { return at_.data() + count_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    WheelCollider* operator[](size_t i) const { return at_[i]; }

private:
    std::array<WheelCollider*, 4> at_{};
    size_t count_ = 0;
};
struct BehaviourPreset;

class CarController : public Behaviour {
public:
    enum class Drive { Front, Rear, All };

    // Configured by the car's template.
    Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    Drive drive = Drive::Rear;
    float maxMotorTorque = 2400;  // N·m shared by the driven wheels
    float maxBrakeTorque = 3000;  // N·m per wheel
    float reverseTorqueFactor = 0.5f;
    float idleBrakeTorque = 40;  // N·m per wheel while off the throttle: rolling resistance
    float maxSpeed = 50;         // m/s; no drive torque beyond it
    // The engine's power, watts: past the speed where it runs out of torque, the drive torque
    // falls as the driven wheels spin faster, so a spinning wheel gets less, not more. 0: none.
    float maxPower = 0;
    float dragArea = 0;  // m², drag coefficient times frontal area: the air's drag
    // Anti-roll bars, newtons per whole travel of difference between an axle's two wheels: the
    // more compressed wheel is pushed down, the other up, so the body rolls less and the inner
    // wheel keeps its grip.
    float antiRollFront = 0, antiRollRear = 0;
    // Share of the body's slip angle the front wheels steer into a slide on their own, as a
    // driver catching the tail would; 0 leaves the steering to the driver alone.
    float counterSteer = 0;
    bool autoStartEngine = true;

    // Engine and control.
    bool engineRunning() const { return engineRunning_; }
    void StartEngine() { engineRunning_ = true; }
    void KillEngine() { engineRunning_ = false; }
    bool canControl() const { return canControl_; }
    void SetCanControl(bool controllable) { canControl_ = controllable; }

    // The input of the last physics step, after the controllable and engine gates.
    float throttleInput() const { return throttle_; }
    float brakeInput() const { return brake_; }
    float steerInput() const { return steer_; }

    Rigidbody* body() const;
    // Speed along the car's forward axis in m/s (negative when reversing).
    float forwardSpeed() const;
    WheelSet FrontWheels() const;
    WheelSet RearWheels() const;
    WheelSet AllWheels() const;

    // Re-tunes the wheels to a handling preset (called by the package for every car; a car that
    // has not started takes the package's preset at its first physics step instead). A preset
    // that keeps the car's own set-up gives back exactly what the car had before the first preset
    // that changed it.
    void ApplyPreset(const BehaviourPreset& preset);

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    // What a preset overrides, as the car had it.
    struct Tuning {
        std::vector<std::pair<WheelFrictionCurve, WheelFrictionCurve>> wheels;  // forward, sideways
        float maxSteerAngle = 0, highSpeedSteerAngle = 0, steerHelper = 0;
        float drag = 0, angularDrag = 0;
    };
    Tuning CurrentTuning() const;
    void Restore(const Tuning& tuning);

    // The body and the car's axes, read once a physics step: nothing in the step moves the car
    // before the physics world steps it, and most parts of the step ask.
    struct Pose {
        Rigidbody* body = nullptr;
        Vector3 forward, right, up;
        float forwardSpeed = 0;  // m/s, as forwardSpeed() gives it
    };
    Pose ReadPose() const;
    void ReadInput(const Pose& pose);
    void ApplyWheels(const Pose& pose);
    float DriveTorque(const WheelSet& driven) const;
    // Degrees between the heading and the motion, positive while the car slides to its right.
    static float SlipAngle(const Pose& pose);
    void HoldRoll(const Pose& pose);
    void PushAir(const Pose& pose);
    void HelpSteer(const Pose& pose);

    KeptComponent<Rigidbody> body_;  // asked for several times a step
    std::optional<Tuning> own_;      // while a preset overrides the car's own set-up
    bool presetPending_ = true;      // the package's preset is taken at the first physics step
    bool engineRunning_ = false;
    bool canControl_ = false;
    float throttle_ = 0, brake_ = 0, steer_ = 0;
    float maxSteerAngle_ = 35, highSpeedSteerAngle_ = 12, steerHelper_ = 0;
};

}  // namespace carpark
