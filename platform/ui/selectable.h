#pragma once
// Base of the widgets the player works: the interactable switch they share.
#include "platform/core/component.h"

namespace carpark {

class Selectable : public Component {
public:
    bool interactable = true;

    // Own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    // What a player's action needs: interactable, enabled, and the object active and not destroyed.
    bool AcceptsPlayerInput() const;
};

}  // namespace carpark
