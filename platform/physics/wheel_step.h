#pragma once
// One physics step of every wheel collider: its suspension ray, then the forces it puts on its body.
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

class PhysicsScene;
class WheelCollider;

void StepWheels(PhysicsScene& scene, const std::vector<WheelCollider*>& wheels, Vector3 gravity, float dt);

}  // namespace carpark
