/*
 * Toggle only switches panels; OnLateFrame reads their active state back and colours the buttons
 * from it, so no separate record of the open drawer can fall out of step.
 */
#include "content/drawers.h"

#include "content/widgets.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace carpark {

void Drawers::Toggle(size_t i) {
    if (i >= drawers.size()) return;
    // Read before the loop changes it: with drawer 1 open, Toggle(1) gets false and shuts it,
    // while Toggle(0) gets true, opens 0 and shuts 1.
    bool open = drawers[i].panel && !drawers[i].panel->activeSelf();
    for (size_t j = 0; j < drawers.size(); ++j)
        if (SceneObject* panel = drawers[j].panel.get()) panel->SetActive(j == i && open);
}

Image* Drawers::FaceOf(size_t i, Button* button) {
    if (!button) return nullptr;
    // Grown here because `drawers` is public and may be filled late; `i` must be below its size.
    if (faces_.size() < drawers.size()) faces_.resize(drawers.size());
    return faces_[i].On(button->object());
}

void Drawers::OnLateFrame() {
    for (size_t i = 0; i < drawers.size(); ++i) {
        const Drawer& d = drawers[i];
        Image* face = FaceOf(i, d.button.get());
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
