#include "content/drawers.h"

#include "content/widgets.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace carpark {

void Drawers::Toggle(size_t i) {
    if (i >= drawers.size()) return;
    bool open = drawers[i].panel && !drawers[i].panel->activeSelf();
    for (size_t j = 0; j < drawers.size(); ++j)
        if (SceneObject* panel = drawers[j].panel.get()) panel->SetActive(j == i && open);
}

void Drawers::OnLateFrame() {
    for (const Drawer& d : drawers) {
        Button* button = d.button.get();
        Image* face = button ? button->object().Get<Image>() : nullptr;
        if (!face || !d.panel) continue;
        const Color& wanted = d.panel->activeSelf() ? openColor : shutColor;
        // The alpha is left alone: the HUD switch fades the faces.
        face->color = {wanted.r, wanted.g, wanted.b, face->color.a};
    }
}

SceneObject& MakeDrawer(SceneBuilder& scene, SceneObject& parent, const char* name) {
    return scene.Object(name, parent).Inactive();
}

void ClosesDrawer(Button& choice, SceneObject& drawer) { SetActiveOnClick(choice, drawer, false); }

}  // namespace carpark
