#pragma once
// An on/off switch. Listeners hear every real change of the value, whether the player or code made it.
#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace carpark {

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Notifies only when the value changes.
    void SetIsOn(bool on);
    // For scenes setting the starting state: never notifies.
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    // What a player's click does: flips the value when the toggle accepts input.
    void Click();

private:
    bool isOn_ = false;
};

}  // namespace carpark
