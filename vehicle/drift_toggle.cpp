/*
 * Builds a normal, drift front or drift rear friction curve from the fields and writes it to the
 * wheels, then sets the body's two drag values. Starting up applies only the normal curves, while
 * ToggleDrift does both steps. Empty wheel slots and a missing body are skipped.
 */
#include "vehicle/drift_toggle.h"

#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"

namespace carpark {

void DriftToggle::OnStarted() {
    ApplyFrictionSettings(false);
    // The body keeps its own drag until the first toggle.
    if (!carBody) carBody = object().Get<Rigidbody>();
}

void DriftToggle::ToggleDrift(bool enable) {
    ApplyFrictionSettings(enable);
    AdjustBodyForDrift(enable);
}

void DriftToggle::ApplyFrictionSettings(bool useDrift) {
    for (const auto& w : frontWheels)
        if (w) w->sidewaysFriction = useDrift ? CreateDriftCurve(true) : CreateNormalCurve();
    for (const auto& w : rearWheels)
        if (w) w->sidewaysFriction = useDrift ? CreateDriftCurve(false) : CreateNormalCurve();
}

void DriftToggle::AdjustBodyForDrift(bool enable) {
    Rigidbody* body = carBody.get();
    if (!body) return;
    // Turning drift off writes the fixed normal values, 0.1 and 0.05, not the drag the body had
    // before the first toggle.
    body->drag = enable ? kDriftDrag : kNormalDrag;
    body->angularDrag = enable ? kDriftAngularDrag : kNormalAngularDrag;
}

WheelFrictionCurve DriftToggle::CreateNormalCurve() const {
    // The values are positional: extremum slip and value, asymptote slip and value, then
    // stiffness.
    return {normalExtremumSlip, normalExtremumValue, normalAsymptoteSlip, normalAsymptoteValue, normalStiffness};
}

WheelFrictionCurve DriftToggle::CreateDriftCurve(bool isFront) const {
    if (isFront)
        return {driftFrontExtremumSlip, driftFrontExtremumValue, driftFrontAsymptoteSlip, driftFrontAsymptoteValue,
                driftFrontStiffness};
    return {driftRearExtremumSlip, driftRearExtremumValue, driftRearAsymptoteSlip, driftRearAsymptoteValue,
            driftRearStiffness};
}

}  // namespace carpark
