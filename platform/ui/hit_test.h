#pragma once
// Which widget a player's pointer reaches.
//
// A pointer at a window point hits the top-most (last drawn) object under it that catches
// pointers: an image, a raw image or a selectable widget (text labels never catch pointers, so a
// caption or title never eats a click). A canvas group with blocksRaycasts off lets pointers pass
// through its objects to whatever lies below. From the object hit, the event goes up the parents
// to the first object with an active and enabled selectable widget or behaviour: that object is
// the widget reached, provided it reacts to the player (a selectable that is interactable and
// whose canvas groups allow interaction; a behaviour whose canvas groups allow interaction).
// A panel with an image therefore blocks every widget under it.
#include "platform/math/vector.h"
#include "platform/ui/canvas.h"

namespace carpark {

class Engine;
class SceneObject;

// The widget a pointer at `point` (window pixels from the top left) reaches in a window of
// `window` pixels, or none (nothing there, or the object hit does not react).
SceneObject* WidgetAt(const Engine& engine, Vector2 point, Vector2 window);

// Whether a player could click the widget on `object` (at the reference resolution unless told): its
// rectangle's centre lies in the window and reaches exactly that object. An object without a
// RectTransform has no place on screen and is taken as clickable (scenes built by tests).
bool PlayerCanClick(const Engine& engine, const SceneObject& object, Vector2 window = kReferenceResolution);

}  // namespace carpark
