#pragma once
// The cameras of the open city beside the car's following camera: the camera menu, the free and
// fly cameras with their on-screen controls, the free-look rig and its target, billboards facing
// the camera, a drone after the car, the main-camera watcher and the turning sky.

namespace carpark {

class SceneBuilder;
class SceneObject;

// `followCamera` is the car package's following camera (the scene's first main camera); the
// controls go on `canvas`.
void AddCityCameras(SceneBuilder& scene, SceneObject& canvas, SceneObject& followCamera);

}  // namespace carpark
