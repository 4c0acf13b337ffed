#pragma once
// A body around one simulation step: what game code asked of it goes in before, and where the
// step left it comes back out to its transform and velocities.
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

class PhysicsScene;
class Rigidbody;
struct BodyRec;

// Velocities, forces and moves asked for since the last step; gravity and drag. For a body in
// the simulation.
void ApplyRequests(PhysicsScene& scene, BodyRec& b, Vector3 gravity, float dt);
// Bodies out of the simulation: what was asked of them since the last step is dropped, so that it
// does not carry over to when they come back.
void DropRequests(const std::vector<Rigidbody*>& bodies);
// The simulated pose to the transform, velocities and sleep to the Rigidbody.
void WriteBack(PhysicsScene& scene, BodyRec& b);

}  // namespace carpark
