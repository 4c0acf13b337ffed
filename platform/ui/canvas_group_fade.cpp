#include "platform/ui/canvas_group_fade.h"

#include "platform/core/engine.h"
#include "platform/math/scalar.h"
#include "platform/ui/canvas_group.h"

namespace carpark {

Sequence FadeCanvasGroup(CanvasGroup& group, float from, float to, float duration, bool deactivateAfterFadeOut) {
    // Only the handle is kept across waits: the group may be destroyed while the fade runs.
    Ref<CanvasGroup> target(group);
    Engine& engine = group.engine();
    float elapsed = 0;
    // With the engine's slack for summed frame times, so 30 frames of 1/60 s make half a second.
    while (elapsed < duration - Time::kEpsilon) {
        elapsed += engine.time.deltaTime;
        target->alpha = from + Clamp01(elapsed / duration) * (to - from);
        co_await NextFrame();
        if (!target) co_return;
    }
    target->alpha = to;
    if (to == 0 && deactivateAfterFadeOut) target->object().SetActive(false);
}

}  // namespace carpark
