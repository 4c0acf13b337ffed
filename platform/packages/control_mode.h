#pragma once
// How the driver's input reaches the car: keys and axes, or the on-screen touch controls.

namespace carpark {

enum class ControlMode { Keyboard, Mobile };

}  // namespace carpark
