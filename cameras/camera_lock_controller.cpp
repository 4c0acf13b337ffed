/*
 * Holds a target and a lock flag that the public calls set, and moves the camera in the late frame
 * only while both are present. Position and rotation ease with the same per-frame fraction.
 */
#include "cameras/camera_lock_controller.h"

#include "platform/core/engine.h"
#include "platform/math/scalar.h"

namespace carpark {

void CameraLockController::LockTargetByTag() {
    SceneObject* found = engine().FindWithTag(targetTag);
    // A failed search returns before any change, so an earlier target and its lock stay in force.
    if (!found) {
        engine().log.Warning("Target with tag [" + targetTag + "] not found!");
        return;
    }
    target = found;
    isLocked = true;
    engine().log.Info("Target Locked: " + found->name());
}

// A null target still sets the lock: the camera then holds still, and the next toggle unlocks.
void CameraLockController::SetTarget(SceneObject* newTarget) {
    target = newTarget;
    isLocked = true;
    engine().log.Info("Target Locked: " + (newTarget ? newTarget->name() : std::string()));
}

void CameraLockController::UnlockTarget() {
    target = nullptr;
    isLocked = false;
    engine().log.Info("Target Unlocked");
}

void CameraLockController::ToggleLock() {
    if (isLocked)
        UnlockTarget();
    else
        LockTargetByTag();
}

void CameraLockController::OnLateFrame() {
    if (!isLocked || !target) return;
    // At speed 5 a 1/60 s frame covers about 0.083 of the remaining way; from 0.2 s up the clamp
    // gives 1, so the camera lands on the goal instead of passing it.
    float t = Clamp01(engine().time.deltaTime * smoothSpeed);
    Transform& camera = transform();
    Vector3 goal = target->transform().Position() + offset;
    camera.SetPosition(Lerp(camera.Position(), goal, t));
    // Measured after the move, so the camera turns to face the target from its new place.
    Vector3 towards = target->transform().Position() - camera.Position();
    if (SqrMagnitude(towards) < 1e-12f) return;  // on the target: no direction to face
    camera.SetRotation(Slerp(camera.Rotation(), Quaternion::LookRotation(towards), t));
}

}  // namespace carpark
