#pragma once
// The one fade every panel uses to show or hide itself through its canvas group.
#include "platform/core/sequence.h"

namespace carpark {

class CanvasGroup;

// alpha = from + clamp(elapsed / duration, 0, 1) * (to - from), elapsed summed from the frames'
// scaled delta times, starting with the frame in which the fade starts; then alpha = to and, after
// a fade out (to == 0) with deactivateAfterFadeOut, the group's object is deactivated. A duration
// of zero (or less) sets the final alpha at once. A group destroyed meanwhile ends the fade.
// Run it as a sub-sequence or with behaviour.StartSequence(FadeCanvasGroup(...)).
Sequence FadeCanvasGroup(CanvasGroup& group, float from, float to, float duration, bool deactivateAfterFadeOut);

}  // namespace carpark
