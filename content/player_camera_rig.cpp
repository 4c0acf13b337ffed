#include "content/player_camera_rig.h"

#include "content/scenery.h"
#include "platform/core/engine.h"
#include "platform/media/audio_listener.h"
#include "platform/packages/player_camera.h"
#include "platform/render/ambient_occlusion.h"
#include "platform/render/camera.h"
#include "vehicle/auto_assign_player_cam.h"

namespace carpark {

SceneObject& AddPlayerCameraRig(SceneBuilder& scene, Vector3 at, Color skyColor) {
    auto& cameraObject = scene.Object("PlayerCamera").At(at);
    cameraObject.Add<Camera>();
    cameraObject.Add<AudioListener>();
    auto& playerCamera = cameraObject.Add<PlayerCamera>();
    cameraObject.Add<AutoAssignPlayerCam>().cameraController = playerCamera;
    MakeMainCamera(cameraObject, skyColor);
    cameraObject.Add<AmbientOcclusion>();
    return cameraObject;
}

}  // namespace carpark
