/*
 * Flips a touch's y against the input's screen height, then hit-tests there: on a screen 720 high,
 * y 100 becomes 620.
 */
#include "platform/ui/touch_reach.h"

#include "platform/core/engine.h"
#include "platform/ui/hit_test.h"

namespace carpark {

Vector2 TouchWindowPoint(const Engine& engine, const Touch& touch) {
    return {touch.position.x, engine.input.screenSize.y - touch.position.y};
}

SceneObject* WidgetUnderTouch(const Engine& engine, const Touch& touch) {
    return WidgetAt(engine, TouchWindowPoint(engine, touch), engine.input.screenSize);
}

}  // namespace carpark
