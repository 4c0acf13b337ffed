#include "platform/packages/drag_area.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/packages/garage_drag_camera.h"
#include "platform/ui/layout.h"
#include "platform/ui/touch_reach.h"

namespace carpark {

bool DragArea::BeganHere(const Touch& touch) const {
    // An area with no place on screen (a bare test scene) takes every finger.
    if (!WindowRect(object(), engine().input.screenSize)) return true;
    return WidgetUnderTouch(engine(), touch) == &object();
}

void DragArea::OnFrame() {
    const auto& touches = engine().input.Touches();
    std::erase_if(fingers_, [&](int id) {
        return std::none_of(touches.begin(), touches.end(), [id](const Touch& t) {
            return t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
        });
    });
    for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began && BeganHere(t) &&
            std::find(fingers_.begin(), fingers_.end(), t.fingerId) == fingers_.end())
            fingers_.push_back(t.fingerId);
    if (GarageDragCamera* camera = dragCamera.get()) camera->isDragging = !fingers_.empty();
}

}  // namespace carpark
