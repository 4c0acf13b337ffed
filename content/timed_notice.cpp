/*
 * Each Show stops the pending hide before starting another, so an earlier timer cannot cut the
 * notice short.
 */
#include "content/timed_notice.h"

#include "platform/core/scene_object.h"

namespace carpark {

void TimedNotice::Show() {
    if (!notice) return;
    notice->SetActive(true);
    StopSequence(hide_);
    hide_ = StartSequence(HideLater());
}

Sequence TimedNotice::HideLater() {
    co_await WaitSeconds(seconds);
    if (notice) notice->SetActive(false);
}

}  // namespace carpark
