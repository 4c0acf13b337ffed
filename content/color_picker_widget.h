#pragma once
// The colour-picker package's widget as the garage places it, in a 368x356 rectangle: the
// saturation and value area "ColorArea" with its ring cursor, the hue bar "HueBar" beside it and
// the swatches of the colour now and the one last applied; under them the R, G, B and A sliders,
// the hex field and the "SelectColor" button.
#include <string>

namespace carpark {

class ColorPicker;
class SceneBuilder;
class SceneObject;

ColorPicker& AddColorPicker(SceneBuilder& scene, std::string name, SceneObject& parent);

}  // namespace carpark
