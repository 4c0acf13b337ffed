#pragma once
// The pause menu of the driving scenes, built onto a scene's canvas.

namespace carpark {

class PauseMen;
class SceneBuilder;
class SceneObject;

// The start overlay, the "Pause" button, the pause panel with "Resume", "Retry" and "Exit", and
// the pause menu itself on the canvas object, so that whatever sits below the canvas (the course
// selection) finds it among its parents.
PauseMen& AddPauseMenu(SceneBuilder& scene, SceneObject& canvas);

}  // namespace carpark
