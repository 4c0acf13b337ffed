#pragma once
// A push button: its click listeners run when the player clicks it.
#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace carpark {

class Button : public Selectable {
public:
    Event<> onClick;

    // What a player's click does: nothing unless the button accepts input, then the listeners.
    void Click();
};

}  // namespace carpark
