#pragma once
// The car-controller package's car: the behaviour on a car's root that turns the driver's input
// into wheel torque and steering through the car's four wheel colliders.
//
// Input comes from the axes "Vertical" (throttle forward, back to brake and then reverse) and
// "Horizontal" (steering), in both control modes: the on-screen controls of the touch mode drive
// the same axes. It reaches the car only while the car is controllable and its engine runs, and
// not while a camera that takes the driver's controls is the main one (see DriverInputCamera); a
// controllable car with its engine stopped starts it at the first touch of the throttle.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class Rigidbody;
class WheelCollider;
struct BehaviorPreset;

class CarController : public Behaviour {
public:
    enum class Drive { Front, Rear, All };

    // Configured by the car's template.
    Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    Drive drive = Drive::Rear;
    float maxMotorTorque = 2400;  // N·m shared by the driven wheels
    float maxBrakeTorque = 3000;  // N·m per wheel
    float reverseTorqueFactor = 0.5f;
    float idleBrakeTorque = 40;   // N·m per wheel while off the throttle: rolling resistance
    float maxSpeed = 50;          // m/s; no drive torque beyond it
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
    std::vector<WheelCollider*> FrontWheels() const;
    std::vector<WheelCollider*> RearWheels() const;
    std::vector<WheelCollider*> AllWheels() const;

    // Re-tunes the wheels to a handling preset (called by the package for every car).
    void ApplyPreset(const BehaviorPreset& preset);

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    void ReadInput();
    void ApplyWheels();
    void HelpSteer();

    bool engineRunning_ = false;
    bool canControl_ = false;
    float throttle_ = 0, brake_ = 0, steer_ = 0;
    float maxSteerAngle_ = 35, highSpeedSteerAngle_ = 12, steerHelper_ = 0;
};

}  // namespace carpark
