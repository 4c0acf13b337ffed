#pragma once
// The menu's panels beside its column of scene buttons: the start panel, the no-connection notice,
// the music switch and the radio, and the two ways to choose an environment.

namespace carpark {

class SceneBuilder;
class SceneObject;

// Builds them on the menu's canvas and lays them out; the caller lays out the rest after, so its
// loading screens stay over everything.
void AddMenuPanels(SceneBuilder& scene, SceneObject& canvas);

}  // namespace carpark
