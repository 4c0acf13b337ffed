#include "cameras/look_at_camera.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace carpark {

void LookAtCamera::OnStarted() {
    if (!lookAtCamera) lookAtCamera = Camera::Main(engine());
    if (lookOnlyOnAwake) LookCam();
}

void LookAtCamera::OnFrame() {
    if (!lookOnlyOnAwake) LookCam();
}

void LookAtCamera::LookCam() {
    if (!lookAtCamera) return;
    // LookAt itself leaves the rotation alone when the camera sits on this object.
    transform().LookAt(lookAtCamera->object().transform().Position());
}

}  // namespace carpark
