/*
 * Runs the click listeners, but only while the button accepts player input.
 */
#include "platform/ui/button.h"

namespace carpark {

void Button::Click() {
    if (!AcceptsPlayerInput()) return;
    onClick.Invoke();
}

}  // namespace carpark
