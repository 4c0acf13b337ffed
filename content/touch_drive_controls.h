#pragma once
// The on-screen driving controls of a driving scene, for the touch control mode: "SteerLeft" and
// "SteerRight" at the bottom left, "BrakePedal" and "GasPedal" at the bottom right, each held by a
// finger (or the mouse) to drive the "Horizontal" and "Vertical" axes as the keys do.
#include <string>
#include <vector>

namespace carpark {

class SceneBuilder;
class SceneObject;
class TouchDrivingControls;

// Builds "TouchDriving" on `parent` (an interface object filling the canvas) as its first child,
// so that the rest of the interface lies over it. It shows "TouchControls" with the four
// controls while they can drive: they hide while the game is paused, while the scene's HUD switch
// (an ImageTransparencyToggle, if the scene has one by now) hides the HUD, and while a panel named
// in `blockingPanels`, besides the pause menu and the courses' failure and win panels, is shown.
TouchDrivingControls& AddTouchDriveControls(SceneBuilder& scene, SceneObject& parent,
                                            const std::vector<std::string>& blockingPanels = {});

}  // namespace carpark
