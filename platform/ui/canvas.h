#pragma once
// The root of an interface: its rectangle is the whole window, and it scales its reference
// resolution to the window as a phone game does, matching width, height or a blend of both.
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace carpark {

// The size every interface is laid out for, in reference pixels.
inline constexpr Vector2 kReferenceResolution{1280, 720};

class Canvas : public Component {
public:
    Vector2 referenceResolution = kReferenceResolution;
    // 0 matches the width, 1 the height; between them the scale blends the two logarithmically.
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in rising order (ties in creation order); the last drawn is on top.
    int sortingOrder = 0;
};

// Window pixels per reference pixel of a canvas for a window of the given size in pixels.
float CanvasScaleFactor(const Canvas& canvas, Vector2 window);

}  // namespace carpark
