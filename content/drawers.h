#pragma once
// Drawers: buttons on a driving scene's interface that each open a panel of further controls (the
// camera choices, the light modes...). One drawer is open at a time: opening one closes the one
// open before, and its own button closes it again. A drawer's button is lit while it is open.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/kept_component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

namespace carpark {

class Button;
class Image;
class SceneBuilder;
class SceneObject;

class Drawers : public Behaviour {
public:
    struct Drawer {
        Ref<Button> button;
        Ref<SceneObject> panel;
    };
    std::vector<Drawer> drawers;
    Color shutColor, openColor;  // the buttons' faces

    // Opens drawer `i` and closes the others; closes it if it was open.
    void Toggle(size_t i);

protected:
    // However a drawer was closed (a choice in it, or code), its button shows it.
    void OnLateFrame() override;

private:
    // Each button's face, looked up once and again only when the button or its face goes.
    Image* FaceOf(size_t i, Button* button);
    std::vector<KeptComponent<Image>> faces_;
};

// An empty drawer below `parent`, closed; its controls are built into it.
SceneObject& MakeDrawer(SceneBuilder& scene, SceneObject& parent, const char* name);

// Clicking `choice` closes `drawer`: a choice that changes the view leaves the view clear.
void ClosesDrawer(Button& choice, SceneObject& drawer);

}  // namespace carpark
