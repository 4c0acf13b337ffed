#pragma once
// Where an interface object sits in its parent's rectangle. Anchors, pivot and positions use the
// layout convention: x to the right, y UP, (0, 0) the parent's bottom-left corner and (1, 1) its
// top right; positions and sizes are reference pixels of the canvas. Window rectangles (see
// platform/ui/layout.h) are in window pixels from the top left, y down.
//
// The object's rectangle: the anchors mark a region of the parent's rectangle (a point when
// anchorMin == anchorMax); the size is that region's size plus sizeDelta; the pivot, a point
// given as a fraction of the object's own rectangle, sits at the anchor region's point
// `pivot` plus anchoredPosition. The object's transform adds its local position (x, y) to that
// and scales the rectangle and everything under it about the pivot by its local scale (x, y),
// which is how panel animations slide and grow. Rotation is ignored.
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace carpark {

class SceneObject;

// Anchor points of a parent's rectangle.
namespace anchor {
inline constexpr Vector2 TopLeft{0, 1}, Top{0.5f, 1}, TopRight{1, 1};
inline constexpr Vector2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
inline constexpr Vector2 BottomLeft{0, 0}, Bottom{0.5f, 0}, BottomRight{1, 0};
}  // namespace anchor

class RectTransform : public Component {
public:
    Vector2 anchorMin = anchor::Center;
    Vector2 anchorMax = anchor::Center;
    Vector2 pivot = anchor::Center;
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
};

// Layout builders for scenes; each adds a RectTransform to the object if it has none.
// A widget of `size` whose anchor, pivot and corner are `at`: with at = anchor::TopRight and
// offset (-20, -20) the widget's top-right corner is 20 pixels in from the parent's top right.
RectTransform& LayOut(SceneObject& object, Vector2 at, Vector2 offset, Vector2 size);
// Fills the parent's rectangle, less `inset` pixels on every side.
RectTransform& FillParent(SceneObject& object, float inset = 0);

}  // namespace carpark
