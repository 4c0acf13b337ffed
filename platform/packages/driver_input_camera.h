#pragma once
// A camera behaviour that takes the driver's controls for itself: it moves by the "Horizontal" and
// "Vertical" axes, or its on-screen controls lie where the driving controls are. While it is
// active and enabled on the main camera, no car takes the driver's input (the car package asks
// `CarPackage::DriverInputHeld`); the axes move the camera only.
#include "platform/core/behaviour.h"

namespace carpark {

class DriverInputCamera : public Behaviour {};

}  // namespace carpark
