/*
 * Compares the engine's main camera with the remembered one every frame, and stores and logs the
 * new one when they differ. With no camera from the start, the warning comes once, since null then
 * equals null.
 */
#include "cameras/auto_camera.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace carpark {

void AutoCamera::OnStarted() { UpdateActiveCamera(); }

void AutoCamera::OnFrame() {
    if (Camera::Main(engine()) != currentCamera.get()) UpdateActiveCamera();
}

void AutoCamera::UpdateActiveCamera() {
    currentCamera = Camera::Main(engine());
    if (currentCamera)
        engine().log.Info("Updated to new active camera: " + currentCamera->object().name());
    else
        engine().log.Warning("No active camera found!");
}

}  // namespace carpark
