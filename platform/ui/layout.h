#pragma once
// Interface rectangles in window pixels, and the order interface objects are drawn in.
#include <optional>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

class Engine;
class SceneObject;

// A rectangle in window pixels: (x, y) is its top-left corner, y grows downwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Half-open: a point on the right or bottom edge belongs to the neighbour.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Inside `outer`, edges included.
    bool Within(const Rect& outer) const;
    // The two share area (touching edges do not count).
    bool Overlaps(const Rect& other) const;
};

// The object's rectangle for a window of `window` pixels, or none when the object has no
// RectTransform. An object whose parent has no RectTransform is laid out in its canvas's
// rectangle, the whole window (scaled by the Canvas on it or above it, or by a default canvas).
std::optional<Rect> WindowRect(const SceneObject& object, Vector2 window);

// Window pixels per reference pixel at the object: its canvas's scale factor times the local
// scales of the object and its parents (what text sizes are multiplied by).
float InterfaceScale(const SceneObject& object, Vector2 window);

// "rect=(x,y,w,h)" of the object in a window of `window` pixels (by default the reference
// resolution, 1280x720), numbers in their shortest form; empty when the object has no RectTransform.
std::string RectText(const SceneObject& object, Vector2 window = {1280, 720});

// Every interface object active in the hierarchy, back to front: root interface objects by their
// canvas's sorting order (ties in creation order), each root's hierarchy depth first, a parent
// before its children and siblings in order.
std::vector<SceneObject*> InterfaceDrawOrder(const Engine& engine);

}  // namespace carpark
