#pragma once
// The city's switch buttons and interface helpers: hiding the driving interface for a look at the
// scenery, the light-mode row, cones spawned and cleared at tagged points, traffic off and on, and
// a chimney whose smoke the settings switch.

namespace carpark {

class SceneBuilder;
class SceneObject;

// Call it after the driving interface is built and laid out on `canvas`.
void AddCityUtilities(SceneBuilder& scene, SceneObject& canvas);

}  // namespace carpark
