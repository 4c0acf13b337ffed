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

// Puts the pause menu's overlays back above every widget added to `canvas` after it, so that while
// paused nothing else shows through or takes a touch. Call it once the canvas is complete.
void RaisePauseMenu(SceneObject& canvas);

}  // namespace carpark
