/*
 * At the start it settles which rig and which target to use, and from then on each key press or
 * new touch flips one flag. That flag decides whether the rig is handed the target or a null one.
 * The rig does the turning itself, so nothing is sent to it between flips.
 */
#include "cameras/free_look_target_controller.h"

#include "platform/core/engine.h"
#include "platform/packages/free_look_cam.h"

namespace carpark {

void FreeLookTargetController::OnStarted() {
    // A rig assigned beforehand wins over the search.
    if (!freeLookCamera) freeLookCamera = FreeLookCam::FindFirst(engine());
    if (!freeLookCamera) {
        engine().log.Error("No FreeLook camera rig found in the scene. Please add one.");
        return;
    }
    FindTargetByTag();
}

void FreeLookTargetController::FindTargetByTag() {
    SceneObject* found = engine().FindWithTag(targetTag);
    if (!found) {
        engine().log.Error("No object found with tag '" + targetTag + "'. Please assign the correct tag.");
        return;
    }
    // Set only on success, so a failed search leaves an earlier target in place.
    targetObject = found;
    engine().log.Info("Target found: " + found->name());
}

void FreeLookTargetController::OnFrame() {
    const Input& input = engine().input;
    if (input.GetKeyDown(Key::L)) ToggleLookAt();
    // Only the beginning of the first listed touch counts, so a finger held down does not flip the
    // view every frame.
    if (input.TouchCount() > 0 && input.Touches()[0].phase == TouchPhase::Began) ToggleLookAt();
}

void FreeLookTargetController::ToggleLookAt() {
    if (!targetObject) {
        engine().log.Warning("Target object not found. Cannot toggle LookAt.");
        return;
    }
    bool wasLooking = isLookingAtTarget;
    isLookingAtTarget = !isLookingAtTarget;
    // The rig may have gone since it was found; the switch still flips, as the player asked.
    if (wasLooking) {
        if (freeLookCamera) freeLookCamera->SetLookAtTarget(nullptr);
        engine().log.Info("LookAt disabled. FreeLook camera is now free.");
    } else {
        if (freeLookCamera) freeLookCamera->SetLookAtTarget(targetObject.get());
        engine().log.Info("LookAt enabled. Camera is now looking at: " + targetObject->name());
    }
}

}  // namespace carpark
