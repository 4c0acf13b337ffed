/*
 * Runs a coroutine from the start hook that waits out `delay` once, then activates objects before
 * enabling behaviours.
 */
#include "content/delayed_activation.h"

#include "platform/core/set_all_active.h"

namespace carpark {

void DelayedActivation::OnStarted() { StartSequence(ActivateAfterDelay()); }

Sequence DelayedActivation::ActivateAfterDelay() {
    co_await WaitSeconds(delay);
    SetAllActive(objects, true);
    SetAllEnabled(behaviours, true);
}

}  // namespace carpark
