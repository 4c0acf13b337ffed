#pragma once
// Points the free-look camera rig at a tagged target, or frees it again, on the key L or on every
// new touch.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class FreeLookCam;

class FreeLookTargetController : public Behaviour {
public:
    Ref<FreeLookCam> freeLookCamera;  // the first rig of the scene when empty
    std::string targetTag = "Target";

    Ref<SceneObject> targetObject;
    bool isLookingAtTarget = false;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void FindTargetByTag();
    void ToggleLookAt();
};

}  // namespace carpark
