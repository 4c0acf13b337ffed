#pragma once
// Pointer events on interface objects, as the runner's scripts and the window client deliver them.
#include "platform/math/vector.h"

namespace carpark {

class SceneObject;

struct PointerEvent {
    Vector2 position;           // window pixels from the top left
    int button = 0;             // 0 primary (left or touch), 1 secondary, 2 middle
    Vector2 window{1280, 720};  // the window's size, so a widget can place the position in its rectangle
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
// A press that began on the object, the pointer moving while it is held, and the press ending
// (wherever the pointer then is): OnPointerPressed / OnPointerDragged / OnPointerReleased on its
// active behaviours, so a widget such as a colour area can follow a player's finger.
void PointerPress(SceneObject& object, const PointerEvent& event);
void PointerDrag(SceneObject& object, const PointerEvent& event);
void PointerRelease(SceneObject& object, const PointerEvent& event);

}  // namespace carpark
