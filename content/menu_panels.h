#pragma once
// The menu's panels beside its column of scene buttons: the start panel, the no-connection notice,
// the music switch and the radio, and the two ways to choose an environment.

namespace carpark {

class SceneBuilder;
class SceneObject;

// Builds them on the menu's canvas; the menu lays them out with the rest.
void AddMenuPanels(SceneBuilder& scene, SceneObject& canvas);

}  // namespace carpark
