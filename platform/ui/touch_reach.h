#pragma once
// Fingers on the interface: where a touch is in window pixels, and which widget it reaches there,
// in the screen the input gives its touches in (the window's own size in the window client).
#include "platform/math/vector.h"

namespace carpark {

class Engine;
class SceneObject;
struct Touch;

// The touch's position in window pixels from the top left (touches count from the bottom left).
Vector2 TouchWindowPoint(const Engine& engine, const Touch& touch);

// The widget the finger reaches where it is now (platform/ui/hit_test.h), or none.
SceneObject* WidgetUnderTouch(const Engine& engine, const Touch& touch);

}  // namespace carpark
