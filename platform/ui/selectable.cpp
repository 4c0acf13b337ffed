#include "platform/ui/selectable.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"

namespace carpark {

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(object()); }

bool Selectable::AcceptsPlayerInput() const {
    return enabled && !object().destroying() && object().activeInHierarchy() && IsInteractable();
}

}  // namespace carpark
