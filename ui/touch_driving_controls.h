#pragma once
// Shows the on-screen driving controls (pedals and steering) while they can drive: the car
// package is in its touch control mode, the game runs (not paused: time scale above 0), the HUD
// is shown, and no panel that stops the drive is up. Decided at the end of every frame, so what is
// drawn matches what happened in the frame; hidden controls let their fingers go.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_stamp.h"

namespace carpark {

class ImageTransparencyToggle;
class SceneObject;

class TouchDrivingControls : public Behaviour {
public:
    Ref<SceneObject> controls;         // the object holding the pedals and the steering
    Ref<ImageTransparencyToggle> hud;  // optional: the controls hide while it has the HUD hidden
    // Objects by name that, while shown, stop the drive: the pause menu, the course's failure and
    // win panels.
    std::vector<std::string> blockingPanels = {"PauseMenu", "FailPanel", "CourseCompletePanel"};

    // Whether the controls should be up now.
    bool ShouldShow() const;

protected:
    void OnStarted() override;  // without controls: one warning, and the behaviour stays idle
    void OnLateFrame() override;

private:
    bool Blocked() const;

    // Whether a blocking panel is shown, for these panels at this scene version: it changes only
    // with the scene.
    mutable SceneStamp blockedStamp_;
    mutable std::vector<std::string> blockedPanels_;
    mutable bool blocked_ = false;
};

}  // namespace carpark
