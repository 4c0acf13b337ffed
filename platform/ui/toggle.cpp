/*
 * Stores the switch's new value before notifying, so listeners already read it from isOn.
 */
#include "platform/ui/toggle.h"

namespace carpark {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::Click() {
    if (AcceptsPlayerInput()) SetIsOn(!isOn_);
}

}  // namespace carpark
