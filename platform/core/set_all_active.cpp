/*
 * Walks the list in order and calls SetActive on each handle that tests true.
 */
#include "platform/core/set_all_active.h"

#include "platform/core/scene_object.h"

namespace carpark {

void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& o : objects)
        if (o) o->SetActive(active);
}

}  // namespace carpark
