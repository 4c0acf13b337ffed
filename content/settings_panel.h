#pragma once
// The settings panel (particles, smoke and ambient occlusion, each remembered) and, in the menu,
// the panels around it.

namespace carpark {

class Button;
class SceneBuilder;
class SceneObject;

// The menu: the settings, environment and credits panels open and close through the scene's panel
// animator, the help panel switches at once, and the backdrop scrolls. Call it after the menu is
// laid out (its backdrop and main camera exist).
void AddMenuSettings(SceneBuilder& scene, SceneObject& canvas);

// A driving scene's pause menu: "OpenSettings" on the pause panel shows the settings at once (time
// stands still there, and so would an animation). The switches start once the player's car is in
// the scene, so its exhaust is among what they switch; `resume` closes them with the pause menu.
// Call it after the scene's main camera exists.
void AddPauseSettings(SceneBuilder& scene, SceneObject& canvas, SceneObject& pausePanel, Button& resume);

}  // namespace carpark
