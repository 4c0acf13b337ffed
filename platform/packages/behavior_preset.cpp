#include "platform/packages/behavior_preset.h"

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

const std::vector<BehaviorPreset>& DefaultBehaviorPresets() {
    static const std::vector<BehaviorPreset> presets = [] {
        std::vector<BehaviorPreset> p(3);
        // Simulation: plain tyres, no help.
        p[kSimulationPreset].name = "Simulation";
        p[kSimulationPreset].forwardFriction = Curve(0.4f, 1.0f, 0.8f, 0.5f, 1.0f);
        p[kSimulationPreset].frontSidewaysFriction = Curve(0.2f, 1.0f, 0.5f, 0.75f, 1.0f);
        p[kSimulationPreset].rearSidewaysFriction = Curve(0.2f, 1.0f, 0.5f, 0.75f, 1.0f);
        // Arcade: grippier tyres, quicker steering and a helper that keeps the car on its line.
        p[kArcadePreset].name = "Arcade";
        p[kArcadePreset].forwardFriction = Curve(0.4f, 1.2f, 0.8f, 0.8f, 1.2f);
        p[kArcadePreset].frontSidewaysFriction = Curve(0.2f, 1.3f, 0.5f, 1.0f, 1.3f);
        p[kArcadePreset].rearSidewaysFriction = Curve(0.2f, 1.3f, 0.5f, 1.0f, 1.3f);
        p[kArcadePreset].maxSteerAngle = 40;
        p[kArcadePreset].highSpeedSteerAngle = 15;
        p[kArcadePreset].steerHelper = 2;
        // Drift: the rear lets go early and slides on a low plateau; the front keeps its grip.
        p[kDriftPreset].name = "Drift";
        p[kDriftPreset].forwardFriction = Curve(0.4f, 1.0f, 0.8f, 0.6f, 1.0f);
        p[kDriftPreset].frontSidewaysFriction = Curve(0.25f, 1.0f, 0.6f, 0.8f, 1.0f);
        p[kDriftPreset].rearSidewaysFriction = Curve(0.3f, 0.7f, 0.6f, 0.5f, 0.5f);
        p[kDriftPreset].maxSteerAngle = 45;
        p[kDriftPreset].highSpeedSteerAngle = 25;
        return p;
    }();
    return presets;
}

}  // namespace carpark
