/*
 * Lets two scripts on one camera take turns, with isPhotoMode deciding which is enabled. OnStarted
 * finds the scripts, puts the scene in its normal state and then wires the button to
 * TogglePhotoMode, which flips the flag and applies it to the cameras, interface and touch pad.
 */
#include "garage/garage_photo_mode.h"

#include "platform/core/engine.h"
#include "platform/core/set_all_active.h"

namespace carpark {

void GaragePhotoMode::OnStarted() {
    if (Camera* camera = mainCamera.get()) {
        // With a main camera set, its scripts replace whatever was assigned; without one,
        // references set beforehand are used.
        normalCameraScript = camera->object().Get<GarageDragCamera>();
        rotatingCameraScript = camera->object().Get<RotateCamera>();
    }
    if (!normalCameraScript || !rotatingCameraScript) {
        engine().log.Error("Camera scripts are not assigned properly!");
        // Leaves before the button is wired, so a click cannot switch modes with one of the
        // cameras missing.
        return;
    }
    normalCameraScript->SetEnabled(true);
    rotatingCameraScript->SetEnabled(false);
    if (touchPad) touchPad->SetActive(false);
    SetUIElementsActive(true);
    if (!photoModeButton) {
        engine().log.Error("Photo Mode Button not assigned!");
        return;
    }
    Ref<GaragePhotoMode> self(this);
    photoModeButton->onClick.AddListener([self] {
        if (self) self->TogglePhotoMode();
    });
}

void GaragePhotoMode::TogglePhotoMode() {
    isPhotoMode = !isPhotoMode;
    if (normalCameraScript) normalCameraScript->SetEnabled(!isPhotoMode);
    if (rotatingCameraScript) rotatingCameraScript->SetEnabled(isPhotoMode);
    SetUIElementsActive(!isPhotoMode);
    if (touchPad) touchPad->SetActive(isPhotoMode);
}

void GaragePhotoMode::SetUIElementsActive(bool isActive) { SetAllActive(uiElements, isActive); }

}  // namespace carpark
