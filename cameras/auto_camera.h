#pragma once
// Keeps track of the main camera and logs each change of it.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class Camera;

class AutoCamera : public Behaviour {
public:
    Ref<Camera> currentCamera;  // the main camera at the last check

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void UpdateActiveCamera();
};

}  // namespace carpark
