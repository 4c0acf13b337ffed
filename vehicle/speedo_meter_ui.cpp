/*
 * Finds the body at start, then each frame turns the length of its velocity into the label's text
 * and colour. Without a body the label is left as it is.
 */
#include "vehicle/speedo_meter_ui.h"

#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/math/scalar.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text_label.h"

namespace carpark {

void SpeedoMeterUI::OnStarted() {
    SceneObject* player = engine().FindWithTag(playerTag);
    if (!player) {
        engine().log.Warning("Player with tag '" + playerTag + "' not found!");
        return;
    }
    carBody_ = player->Get<Rigidbody>();
}

void SpeedoMeterUI::OnFrame() {
    Rigidbody* body = carBody_.get();
    if (!body) return;
    float speed = Magnitude(body->velocity()) * kKmhPerMs;
    int shown = RoundToInt(speed);
    if (TextLabel* label = speedText.get()) {
        label->text = FormatInt(shown) + unit;
        // The rounded number is compared, so text and colour agree: with a limit of 60, 59.6 shows
        // as 60 in the warning colour.
        label->color = shown < warningSpeed ? normalColor : warningColor;
    }
}

}  // namespace carpark
