#pragma once
// Turns its object to face a camera (once when started, or every frame): billboards and signs.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class Camera;

class LookAtCamera : public Behaviour {
public:
    Ref<Camera> lookAtCamera;  // the main camera when empty at start
    bool lookOnlyOnAwake = false;

    // Turns the object's forward axis towards the camera; with no camera, nothing to face.
    void LookCam();

protected:
    void OnStarted() override;
    void OnFrame() override;
};

}  // namespace carpark
