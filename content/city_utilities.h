#pragma once
// The city's switch buttons and interface helpers: the light-mode row, cones spawned and cleared at
// tagged points and traffic off and on (in the drawer "ToolsMenu"), and a chimney whose smoke the
// settings switch.

namespace carpark {

class SceneBuilder;
class SceneObject;

// Call it after the driving interface is built on `canvas`.
void AddCityUtilities(SceneBuilder& scene, SceneObject& canvas);

}  // namespace carpark
