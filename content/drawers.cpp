#include "content/drawers.h"

#include "content/widgets.h"
#include "platform/core/engine.h"

namespace carpark {

SceneObject& MakeDrawer(SceneBuilder& scene, SceneObject& parent, const char* name) {
    return scene.Object(name, parent).Inactive();
}

void WireDrawers(const std::vector<std::pair<Button*, SceneObject*>>& drawers) {
    std::vector<Ref<SceneObject>> all;
    for (const auto& d : drawers) all.emplace_back(d.second);
    for (size_t i = 0; i < drawers.size(); ++i)
        drawers[i].first->onClick.AddListener([all, i] {
            bool open = all[i] && !all[i]->activeSelf();
            for (size_t j = 0; j < all.size(); ++j)
                if (all[j]) all[j]->SetActive(j == i && open);
        });
}

void ClosesDrawer(Button& choice, SceneObject& drawer) { SetActiveOnClick(choice, drawer, false); }

}  // namespace carpark
