/*
 * Decides whether a widget takes input, from its own flag, the canvas groups and its active state.
 */
#include "platform/ui/selectable.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"

namespace carpark {

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(object()); }

bool Selectable::AcceptsPlayerInput() const { return isActiveAndEnabled() && IsInteractable(); }

}  // namespace carpark
