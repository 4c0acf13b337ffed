#pragma once
// One physics step of every wheel collider: its suspension ray, then the forces it puts on its body.
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/ray_test.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {

struct BodyRec;
struct SimObject;

// One wheel's step in the making; the list of them is kept from step to step so that a step
// allocates nothing.
struct WheelWork {
    WheelCollider* wheel = nullptr;
    BodyRec* body = nullptr;
    WheelCollider::Contact contact;
    const SimObject* ground = nullptr;
    RayTest ray;  // its suspension ray, cast when `contact.up` is not zero
};

// A wheel's ray origin, up and steered forward in its body's frame, kept with what they were worked
// out from: a wheel right under its body (or on it) holds still there and turns only as it steers,
// so most steps find them as the last step left them, to the last bit.
struct WheelPlacement {
    struct Inputs {               // floats only, compared bit for bit
        Quaternion local, steer;  // the wheel transform's own turn (identity on the body), its steer
        Vector3 scale, position;  // the wheel transform's own (zero on the body)
        Vector3 center;
    };
    const Transform* wheel = nullptr;  // null: nothing kept
    const Transform* top = nullptr;    // the body's
    Inputs inputs;
    Vector3 point, up, forward;
};

// What the wheel step keeps from step to step, so that a step allocates nothing.
struct WheelScratch {
    std::vector<WheelWork> work;                   // as many as the most wheels yet; a step uses the first of them
    std::vector<PhysicsScene::OwnerCache> owners;  // one for each wheel, in the wheels' order
    std::vector<WheelPlacement> placements;        // and so these
    std::vector<NearbyRays> rays;                  // one for each run of a body's wheels, each keeping its own
};

void StepWheels(PhysicsScene& scene, const std::vector<WheelCollider*>& wheels, Vector3 gravity, float dt,
                WheelScratch& scratch);

}  // namespace carpark
