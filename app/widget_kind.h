#pragma once
// What kind of control an interface object is, as play scripts and layout checks name it.
#include <string_view>

namespace carpark {

class SceneObject;

// "button", "toggle", "slider", "input" or "joystick"; empty for an object that is no control.
std::string_view WidgetKind(const SceneObject& object);
// Whether the control on the object would react to the player now: its own switch, its
// component enabled and every canvas group above allowing interaction.
bool WidgetInteractable(const SceneObject& object);

}  // namespace carpark
