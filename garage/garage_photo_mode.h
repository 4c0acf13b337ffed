#pragma once
// Switches the garage between its normal view (drag camera, interface shown) and photo mode
// (orbit camera, interface hidden, touch pad shown).
#include <vector>

#include "garage/rotate_camera.h"
#include "platform/packages/garage_drag_camera.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

namespace carpark {

class GaragePhotoMode : public Behaviour {
public:
    Ref<Camera> mainCamera;
    std::vector<Ref<SceneObject>> uiElements;  // empty entries are skipped
    Ref<SceneObject> touchPad;                 // may be empty
    Ref<Button> photoModeButton;

    Ref<GarageDragCamera> normalCameraScript;
    Ref<RotateCamera> rotatingCameraScript;
    bool isPhotoMode = false;

    void TogglePhotoMode();

protected:
    void OnStarted() override;

private:
    void SetUIElementsActive(bool isActive);
};

}  // namespace carpark
