#pragma once
// The city's police: patrol cars and the helicopter, built into a scene. Their chase behaviours
// are built disabled; the scene switches them on once the player's car exists.
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

class Behaviour;
class SceneBuilder;
class SceneObject;

// A physics car with four wheel colliders and wheel models, roof lamps, a siren and its patrol
// loop (points made under `points`, named after the car). Returns its (disabled) driver.
Behaviour& AddPoliceCar(SceneBuilder& scene, std::string name, Vector3 at, float yaw,
                        const std::vector<Vector3>& patrol, SceneObject& points);

// The helicopter on its pad, with rotor, searchlight, siren, take-off sound, muzzle flash, fire
// point and a projectile template whose copies remove themselves. Returns its (disabled) pilot.
Behaviour& AddPoliceHelicopter(SceneBuilder& scene, Vector3 pad, float yaw);

}  // namespace carpark
