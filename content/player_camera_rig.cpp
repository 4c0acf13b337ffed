/*
 * Assembles the following camera and the objects that spawn the player's car. AddPlayerCarRig
 * creates the manager first, because the spawner needs a reference to it, and leaves the camera to
 * AddPlayerCameraRig.
 */
#include "content/player_camera_rig.h"

#include "content/scenery.h"
#include "platform/core/engine.h"
#include "platform/media/audio_listener.h"
#include "platform/packages/demo_manager.h"
#include "platform/packages/player_camera.h"
#include "platform/render/ambient_occlusion.h"
#include "platform/render/camera.h"
#include "vehicle/auto_assign_player_cam.h"
#include "vehicle/auto_spawn_car_from_templates.h"
#include "vehicle/control_mode_setter.h"

namespace carpark {

SceneObject& AddPlayerCameraRig(SceneBuilder& scene, Vector3 at, Color skyColor) {
    auto& cameraObject = scene.Object("PlayerCamera").At(at);
    cameraObject.Add<Camera>();
    cameraObject.Add<AudioListener>();
    auto& playerCamera = cameraObject.Add<PlayerCamera>();
    cameraObject.Add<AutoAssignPlayerCam>().cameraController = playerCamera;
    // Finds the Camera added above through GetOrAdd, so the object keeps a single one.
    MakeMainCamera(cameraObject, skyColor);
    cameraObject.Add<AmbientOcclusion>();
    return cameraObject;
}

SceneObject& AddPlayerCarRig(SceneBuilder& scene, Vector3 spawnAt, Color skyColor) {
    auto& manager = scene.Object("DemoManager").Add<DemoManager>();
    scene.Object("SpawnPoint").At(spawnAt).Add<AutoSpawnCarFromTemplates>().demoManager = manager;
    // Only x and z follow the spawn point: {4, 1, 10} puts the camera at {4, 3, 3}.
    auto& cameraObject = AddPlayerCameraRig(scene, {spawnAt.x, 3, spawnAt.z - 7}, skyColor);
    scene.Object("ControlMode").Add<ControlModeSetter>();
    return cameraObject;
}

}  // namespace carpark
