/*
 * Lets one finger at a time pick saturation and value by dragging over a widget. OnFrame claims a
 * finger that begins on the widget and follows it anywhere until it ends, is cancelled or
 * vanishes; PickAt turns its position into fractions for the picker.
 */
#include "platform/packages/color_area.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/packages/color_picker.h"
#include "platform/ui/layout.h"
#include "platform/ui/touch_reach.h"

namespace carpark {

// With a rect at x 100 and width 200, a point at x 150 gives saturation 0.25; a quarter of the way
// down gives value 0.75.
void ColorArea::PickAt(Vector2 point, Vector2 window) {
    std::optional<Rect> rect = WindowRect(object(), window);
    ColorPicker* p = picker.get();
    if (!p || !rect || rect->width <= 0 || rect->height <= 0) return;
    // Window rows grow downwards; the value grows upwards.
    p->PickSaturationValue((point.x - rect->x) / rect->width, 1 - (point.y - rect->y) / rect->height);
}

void ColorArea::OnFrame() {
    const auto& touches = engine().input.Touches();
    // Without this a vanished finger would stay claimed and block every later touch.
    if (finger_ &&
        std::none_of(touches.begin(), touches.end(), [this](const Touch& t) { return t.fingerId == *finger_; }))
        finger_.reset();  // gone without ending (the scene stopped taking input)
    for (const Touch& t : touches) {
        if (!finger_ && t.phase == TouchPhase::Began && WidgetUnderTouch(engine(), t) == &object())
            finger_ = t.fingerId;
        if (!finger_ || t.fingerId != *finger_) continue;
        if (t.phase == TouchPhase::Cancelled) {
            finger_.reset();
            continue;
        }
        // A finger held still picks nothing new.
        if (t.phase != TouchPhase::Stationary) PickAt(TouchWindowPoint(engine(), t), engine().input.screenSize);
        // Released after the pick, so the lift point still counts.
        if (t.phase == TouchPhase::Ended) finger_.reset();
    }
}

}  // namespace carpark
