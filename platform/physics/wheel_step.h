#pragma once
// One physics step of every wheel collider: its suspension ray, then the forces it puts on its body.
#include <vector>

#include "platform/math/vector.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {

class PhysicsScene;
struct BodyRec;
struct SimObject;

// One wheel's step in the making; the list of them is kept from step to step so that a step
// allocates nothing.
struct WheelWork {
    WheelCollider* wheel;
    BodyRec* body;
    WheelCollider::Contact contact;
    const SimObject* ground = nullptr;
};

void StepWheels(PhysicsScene& scene, const std::vector<WheelCollider*>& wheels, Vector3 gravity, float dt,
                std::vector<WheelWork>& work);

}  // namespace carpark
