/*
 * Compares the wanted visibility with the controls' own active flag late in each frame and writes
 * only on a difference. ShouldShow leaves Blocked until last, as it may search the scene by name;
 * its answer is cached per scene version.
 */
#include "ui/touch_driving_controls.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/packages/car_package.h"
#include "ui/image_transparency_toggle.h"

namespace carpark {

bool TouchDrivingControls::ShouldShow() const {
    Engine& e = engine();
    if (e.System<CarPackage>().controlMode() != ControlMode::Mobile) return false;
    if (e.time.timeScale <= 0) return false;
    // With no HUD assigned, this condition never hides the controls.
    if (const ImageTransparencyToggle* h = hud.get(); h && h->isTransparent) return false;
    return !Blocked();
}

bool TouchDrivingControls::Blocked() const {
    Engine& e = engine();
    // A changed name list drops the stamp, so the answer is worked out again even at an unchanged
    // scene version.
    if (blockingPanels != blockedPanels_) {
        blockedPanels_ = blockingPanels;
        blockedStamp_.Forget();
    }
    if (blockedStamp_.Renew(e.sceneVersion()))
        blocked_ = std::any_of(blockingPanels.begin(), blockingPanels.end(),
                               [&e](const std::string& name) { return e.Find(name) != nullptr; });
    return blocked_;
}

void TouchDrivingControls::OnStarted() {
    if (controls) return;
    engine().log.Warning("TouchDrivingControls: no controls assigned.");
    SetEnabled(false);
}

void TouchDrivingControls::OnLateFrame() {
    SceneObject* o = controls.get();
    if (!o) return;
    bool show = ShouldShow();
    if (o->activeSelf() != show) o->SetActive(show);
}

}  // namespace carpark
