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
#include <string>

#include "platform/math/vector.h"
#include "platform/ui/canvas.h"

namespace carpark {

class Engine;
class SceneObject;

// What a pointer at a point meets: the top-most object that catches it, and the widget that
// object passes it up to (none when nothing reacts there).
struct Hit {
    SceneObject* object = nullptr;
    SceneObject* widget = nullptr;
};
Hit HitAt(const Engine& engine, Vector2 point, Vector2 window);

// The widget a pointer at `point` (window pixels from the top left) reaches in a window of
// `window` pixels, or none (nothing there, or the object hit does not react).
SceneObject* WidgetAt(const Engine& engine, Vector2 point, Vector2 window);

// Whether a player could click the widget on `object` (at the reference resolution unless told): its
// rectangle's centre lies in the window and reaches exactly that object. An object without a
// RectTransform has no place on screen and is taken as clickable (scenes built by tests).
bool PlayerCanClick(const Engine& engine, const SceneObject& object, Vector2 window = kReferenceResolution);

// Whether a player can reach a widget where a finger would touch it, its rectangle's centre, and
// if not, why: it is not shown (inactive, fully transparent or of no size), its centre lies off
// screen, something else takes the pointer there (`by`: see CoverName), or it is its own but does
// not react (not interactable).
struct Reach {
    enum Kind { Clickable, NotShown, OffScreen, Covered, NotInteractable } kind = Clickable;
    SceneObject* by = nullptr;
};
// What to call what takes the pointer at a hit: the widget it reaches, or the object hit where
// that is nothing or only its canvas.
SceneObject* CoverName(const Hit& hit);
Reach ReachOf(const Engine& engine, const SceneObject& object, Vector2 window = kReferenceResolution);
// "clickable", "not shown", "off screen", "covered by NAME", "not interactable".
std::string ReachText(const Reach& reach);

// Whether `object` is `ancestor` or lies below it.
bool IsWithin(const SceneObject& object, const SceneObject& ancestor);

}  // namespace carpark
