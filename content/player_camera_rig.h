#pragma once
// The camera that follows the player's car: the scene's main camera, clearing to the sky, with the
// scene's audio listener and ambient occlusion; the car is handed to it once it is spawned.
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace carpark {

class SceneBuilder;
class SceneObject;

// The object "PlayerCamera" at `at`.
SceneObject& AddPlayerCameraRig(SceneBuilder& scene, Vector3 at, Color skyColor);

}  // namespace carpark
