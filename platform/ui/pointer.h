#pragma once
// Pointer events on interface objects, as the runner's scripts and the window client deliver them.
#include "platform/math/vector.h"

namespace carpark {

class SceneObject;

struct PointerEvent {
    Vector2 position;
    int button = 0;  // 0 primary (left or touch), 1 secondary, 2 middle
};

// A click on exactly this object (the caller's hit test picks it). Nothing happens when the object
// is inactive or a canvas group above lets pointer events pass through (what covers it is the hit
// test's business: platform/ui/hit_test.h). Otherwise the object's components are visited in the
// order they were added: an active behaviour gets OnPointerClicked,
// a button is clicked and a toggle flipped (primary button only, each when it accepts input).
void ClickObject(SceneObject& object, const PointerEvent& event = {});
// The pointer moved onto / off the object: OnPointerEntered / OnPointerLeft on its active behaviours.
void PointerEnter(SceneObject& object, const PointerEvent& event = {});
void PointerExit(SceneObject& object, const PointerEvent& event = {});

}  // namespace carpark
