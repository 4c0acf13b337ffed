#include "platform/packages/drag_area.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/packages/garage_drag_camera.h"

namespace carpark {

void DragArea::OnFrame() {
    GarageDragCamera* camera = dragCamera.get();
    if (!camera) return;
    const auto& touches = engine().input.Touches();
    camera->isDragging = std::any_of(touches.begin(), touches.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
}

}  // namespace carpark
