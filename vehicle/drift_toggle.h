#pragma once
// On a car: switches its wheels' sideways friction and its body's drag between a normal grip
// set-up and a drift set-up in which the rear lets go first.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {

class Rigidbody;

class DriftToggle : public Behaviour {
public:
    std::vector<Ref<WheelCollider>> frontWheels;
    std::vector<Ref<WheelCollider>> rearWheels;
    Ref<Rigidbody> carBody;  // the body on this object when not set

    float normalExtremumSlip = 0.22f;
    float normalExtremumValue = 1.6f;
    float normalAsymptoteSlip = 0.75f;
    float normalAsymptoteValue = 0.85f;
    float normalStiffness = 2.0f;

    float driftFrontExtremumSlip = 0.35f;
    float driftFrontExtremumValue = 1.2f;
    float driftFrontAsymptoteSlip = 0.65f;
    float driftFrontAsymptoteValue = 0.8f;
    float driftFrontStiffness = 1.5f;

    float driftRearExtremumSlip = 0.5f;
    float driftRearExtremumValue = 1.0f;
    float driftRearAsymptoteSlip = 0.7f;
    float driftRearAsymptoteValue = 0.7f;
    float driftRearStiffness = 0.8f;

    static constexpr float kDriftDrag = 1.2f, kDriftAngularDrag = 1.5f;
    static constexpr float kNormalDrag = 0.1f, kNormalAngularDrag = 0.05f;

    // Friction curves, then body drag.
    void ToggleDrift(bool enable);
    void ApplyFrictionSettings(bool useDrift);
    void AdjustBodyForDrift(bool enable);
    WheelFrictionCurve CreateNormalCurve() const;
    WheelFrictionCurve CreateDriftCurve(bool isFront) const;

protected:
    void OnStarted() override;
};

}  // namespace carpark
