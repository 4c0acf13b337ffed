#pragma once
// On the package's player camera: one second after it starts, points the camera at the car tagged
// "Player", enabling the car's controller if it was off.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/packages/player_camera.h"

namespace carpark {

class AutoAssignPlayerCam : public Behaviour {
public:
    Ref<PlayerCamera> cameraController;  // the one on this object when not set

protected:
    void OnStarted() override;

private:
    Sequence AssignPlayerCarAfterDelay();
};

}  // namespace carpark
