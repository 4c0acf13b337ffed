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
    Vector3 at = lookAtCamera->object().transform().Position();
    if (SqrMagnitude(at - transform().Position()) < 1e-12f) return;
    transform().LookAt(at);
}

}  // namespace carpark
