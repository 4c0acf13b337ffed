#pragma once
// Handling presets of the car-controller package. Every car follows the package's selected preset:
// its wheels' friction curves, how far its front wheels steer and how much the package helps it
// hold its line.
#include <string>
#include <vector>

#include "platform/physics/wheel_collider.h"

namespace carpark {

struct BehaviourPreset {
    std::string name;
    // Drives every car as its own template and set-up tune it; the fields below are then unused.
    bool ownSetUp = false;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve frontSidewaysFriction;
    WheelFrictionCurve rearSidewaysFriction;
    float maxSteerAngle = 35;        // degrees, at a standstill
    float highSpeedSteerAngle = 12;  // degrees, at the car's top speed
    // Per second: how fast the sideways slide is taken out while grounded (arcade grip); 0 is off.
    float steerHelper = 0;
    // The body's linear and angular drag; a negative value leaves the car's own.
    float linearDrag = -1, angularDrag = -1;
};

// Indices the game relies on; the list holds them in this order.
inline constexpr int kSimulationPreset = 0;
inline constexpr int kArcadePreset = 1;
inline constexpr int kDriftPreset = 2;

// The package's presets: 0 simulation, 1 arcade, 2 drift.
const std::vector<BehaviourPreset>& DefaultBehaviourPresets();

}  // namespace carpark
