#pragma once
// The player's car and the camera that follows it: the chosen car is spawned at the scene's spawn
// point and handed to the camera once it is there. The camera is the scene's main camera,
// clearing to the sky, with the scene's audio listener and ambient occlusion.
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace carpark {

class SceneBuilder;
class SceneObject;

// The object "PlayerCamera" at `at`.
SceneObject& AddPlayerCameraRig(SceneBuilder& scene, Vector3 at, Color skyColor);

// In this order: "DemoManager", which spawns the chosen car; "SpawnPoint" at `spawnAt`, where the
// car appears facing north; "PlayerCamera", starting 7 m behind it and 3 m above the ground; and
// "ControlMode", which switches the car's controls to touch. Returns the camera's object.
SceneObject& AddPlayerCarRig(SceneBuilder& scene, Vector3 spawnAt, Color skyColor);

}  // namespace carpark
