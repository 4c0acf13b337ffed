/*
 * Compares both objects each late frame and writes only when the target's state differs.
 */
#include "content/shown_unless.h"

#include "platform/core/scene_object.h"

namespace carpark {

void ShownUnless::OnLateFrame() {
    if (!other || !target) return;
    bool shown = !other->activeSelf();
    if (target->activeSelf() != shown) target->SetActive(shown);
}

}  // namespace carpark
