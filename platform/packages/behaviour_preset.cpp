#include "platform/packages/behaviour_preset.h"

namespace carpark {

namespace {

WheelFrictionCurve Curve(float extremumSlip, float extremumValue, float asymptoteSlip, float asymptoteValue,
                         float stiffness) {
    WheelFrictionCurve c;
    c.extremumSlip = extremumSlip;
    c.extremumValue = extremumValue;
    c.asymptoteSlip = asymptoteSlip;
    c.asymptoteValue = asymptoteValue;
    c.stiffness = stiffness;
    return c;
}

}  // namespace

const std::vector<BehaviourPreset>& DefaultBehaviourPresets() {
    static const std::vector<BehaviourPreset> presets = [] {
        std::vector<BehaviourPreset> p(3);
        // Simulation: every car on its own tyres and steering, with no help.
        p[kSimulationPreset].name = "Simulation";
        p[kSimulationPreset].ownSetUp = true;
        // Arcade: grippier tyres, quicker steering and a helper that keeps the car on its line.
        p[kArcadePreset].name = "Arcade";
        p[kArcadePreset].forwardFriction = Curve(0.4f, 1.2f, 0.8f, 0.8f, 1.2f);
        p[kArcadePreset].frontSidewaysFriction = Curve(0.2f, 1.3f, 0.5f, 1.0f, 1.3f);
        p[kArcadePreset].rearSidewaysFriction = Curve(0.2f, 1.3f, 0.5f, 1.0f, 1.3f);
        p[kArcadePreset].maxSteerAngle = 40;
        p[kArcadePreset].highSpeedSteerAngle = 15;
        p[kArcadePreset].steerHelper = 2;
        // Drift: the rear lets go well before the front and slides on a plateau, the wheels turn
        // further, and drag on the body damps the slide and the spin, so a slide can be held.
        p[kDriftPreset].name = "Drift";
        p[kDriftPreset].forwardFriction = Curve(0.4f, 1.0f, 0.8f, 0.6f, 1.0f);
        p[kDriftPreset].frontSidewaysFriction = Curve(0.3f, 1.2f, 0.65f, 0.85f, 1.5f);
        p[kDriftPreset].rearSidewaysFriction = Curve(0.45f, 1.0f, 0.7f, 0.75f, 0.95f);
        p[kDriftPreset].maxSteerAngle = 40;
        p[kDriftPreset].highSpeedSteerAngle = 15;
        p[kDriftPreset].linearDrag = 1.2f;
        p[kDriftPreset].angularDrag = 1.5f;
        return p;
    }();
    return presets;
}

}  // namespace carpark
