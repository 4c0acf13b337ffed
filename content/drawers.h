#pragma once
// Drawers: buttons on a driving scene's interface that each open a panel of further controls (the
// camera choices, the light modes...). One drawer is open at a time: opening one closes the one
// open before, and its own button closes it again.
#include <utility>
#include <vector>

namespace carpark {

class Button;
class SceneBuilder;
class SceneObject;

// An empty drawer below `parent`, closed; its controls are built into it.
SceneObject& MakeDrawer(SceneBuilder& scene, SceneObject& parent, const char* name);

// Each button opens its drawer and closes the others; pressed while its drawer is open, it closes it.
void WireDrawers(const std::vector<std::pair<Button*, SceneObject*>>& drawers);

// Clicking `choice` closes `drawer`: a choice that changes the view leaves the view clear.
void ClosesDrawer(Button& choice, SceneObject& drawer);

}  // namespace carpark
