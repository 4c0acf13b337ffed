#include "content/delayed_activation.h"

#include "platform/core/scene_object.h"

namespace carpark {

void DelayedActivation::OnStarted() { StartSequence(ActivateAfterDelay()); }

Sequence DelayedActivation::ActivateAfterDelay() {
    co_await WaitSeconds(delay);
    for (const auto& o : objects)
        if (o) o->SetActive(true);
    for (const auto& b : behaviours)
        if (b) b->SetEnabled(true);
}

}  // namespace carpark
