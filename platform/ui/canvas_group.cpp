#include "platform/ui/canvas_group.h"

#include "platform/core/scene_object.h"

namespace carpark {

namespace {
// Every enabled group on the object and its parents, up to the first that ignores its parents'
// groups; a disabled group has no effect.
template <class F>
void ForGroups(const SceneObject& object, F&& fn) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool last = false;
        for (const auto& c : o->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) {
                fn(*g);
                last = last || g->ignoreParentGroups;
            }
        if (last) return;
    }
}
}  // namespace

float GroupAlpha(const SceneObject& object) {
    float a = 1;
    ForGroups(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool GroupsAllowInteraction(const SceneObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool GroupsBlockRaycasts(const SceneObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace carpark
