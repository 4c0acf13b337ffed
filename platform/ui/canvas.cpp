#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/math/scalar.h"

namespace carpark {

float CanvasScaleFactor(const Canvas& canvas, Vector2 window) {
    Vector2 ref = canvas.referenceResolution;
    // A window or reference with no area has no meaningful scale; 1 keeps the maths finite.
    if (!(window.x > 0 && window.y > 0 && ref.x > 0 && ref.y > 0)) return 1;
    float logWidth = std::log2(window.x / ref.x);
    float logHeight = std::log2(window.y / ref.y);
    return std::exp2(Lerp(logWidth, logHeight, canvas.matchWidthOrHeight));  // Lerp clamps the blend
}

}  // namespace carpark
