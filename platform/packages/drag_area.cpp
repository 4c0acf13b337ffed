/*
 * Tracks by id the fingers that came down on the area and turns them into the camera's drag flag.
 */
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
    const Input& input = engine().input;
    const auto& touches = input.Touches();
    std::erase_if(fingers_, [&input](int id) { return !input.HeldTouch(id); });
    for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began && BeganHere(t) &&
            std::find(fingers_.begin(), fingers_.end(), t.fingerId) == fingers_.end())
            fingers_.push_back(t.fingerId);
    // Written on each pass, so the flag drops in the frame that finds the last finger gone; with
    // two fingers down, lifting one leaves it true.
    if (GarageDragCamera* camera = dragCamera.get()) camera->isDragging = !fingers_.empty();
}

}  // namespace carpark
