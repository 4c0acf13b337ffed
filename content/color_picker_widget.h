#pragma once
// The colour-picker package's widget as the garage places it: the picking area and hue bar, the
// four channel sliders, the hex field, two swatches and the "SelectColor" button, laid out in a
// 380x340 rectangle.
#include <string>

namespace carpark {

class ColorPicker;
class SceneBuilder;
class SceneObject;

ColorPicker& AddColorPicker(SceneBuilder& scene, std::string name, SceneObject& parent);

}  // namespace carpark
