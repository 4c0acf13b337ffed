#pragma once
// A body around one simulation step: what game code asked of it goes in before, and where the
// step left it comes back out to its transform and velocities.
#include "platform/math/vector.h"

namespace carpark {

class PhysicsScene;
struct BodyRec;

// Velocities, forces and moves asked for since the last step; gravity and drag.
void ApplyRequests(PhysicsScene& scene, BodyRec& b, Vector3 gravity, float dt);
// The simulated pose to the transform, velocities and sleep to the Rigidbody.
void WriteBack(PhysicsScene& scene, BodyRec& b);

}  // namespace carpark
