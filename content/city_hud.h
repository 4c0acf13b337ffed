#pragma once
// The city's driving interface as a player sees it: a clear view of the road with a few buttons.
// Top left the pause button and the drawer buttons ("OpenCameras", "OpenLights", "OpenDrift",
// "OpenTools"), whose drawers open below them one at a time; top centre the place name and the
// wanted badge; top right the HUD switch, the balance and the wanted button; the speed at the bottom
// centre, the bottom corners kept for the thumbs. Everything but the pause overlays lies under
// "HUD", which "HideHUD" hides whole until "ShowHUD" brings it back.

namespace carpark {

class SceneBuilder;
class SceneObject;

// "HUD" with the switch that hides it, "HideHUD" and "ShowHUD", so that what looks for the switch
// while the interface is built finds it.
void AddHudSwitch(SceneBuilder& scene, SceneObject& canvas);

// Call it once every control is on `canvas`, before the pause menu is raised: builds the drawer
// buttons, lays the interface out, gathers it under "HUD" and hands it to the HUD switch.
void FinishCityHud(SceneBuilder& scene, SceneObject& canvas);

}  // namespace carpark
