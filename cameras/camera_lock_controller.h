#pragma once
// Locks the camera onto a target on request, then eases it to a fixed world-space offset from the
// target while turning it to face the target.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/vector.h"

namespace carpark {

class CameraLockController : public Behaviour {
public:
    std::string targetTag = "Player";
    float smoothSpeed = 5;
    Vector3 offset{0, 2, -5};  // world space, from the target to the camera's goal

    Ref<SceneObject> target;
    bool isLocked = false;

    void LockTargetByTag();
    void SetTarget(SceneObject* newTarget);
    void UnlockTarget();
    void ToggleLock();

protected:
    void OnLateFrame() override;
};

}  // namespace carpark
