/*
 * Recolours the label on its own object, with a timed sequence that puts the resting colour back.
 */
#include "parking/label_flash.h"

#include "platform/core/engine.h"
#include "platform/ui/text_label.h"

namespace carpark {

void LabelFlash::Flash() {
    TextLabel* label = object().Get<TextLabel>();
    if (!label) {
        engine().log.Warning("LabelFlash on '" + object().name() + "': no text label to flash.");
        return;
    }
    // During a flash the label already shows flashColor, so saving it again would make that the
    // resting colour; the pending restore is stopped so it cannot end the new flash early.
    if (flashing_)
        StopSequence(restore_);
    else
        restColor_ = label->color;
    flashing_ = true;
    label->color = flashColor;
    restore_ = StartSequence(Restore());
}

Sequence LabelFlash::Restore() {
    co_await WaitSeconds(duration);
    if (TextLabel* label = object().Get<TextLabel>()) label->color = restColor_;
    flashing_ = false;
}

}  // namespace carpark
