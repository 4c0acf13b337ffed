#include "platform/ui/slider.h"

#include <cmath>

#include "platform/math/numbers.h"
#include "platform/math/scalar.h"
#include "platform/ui/layout.h"

namespace carpark {

float Slider::Constrain(float v) const {
    // Tested in this order so a reversed range gives the minimum rather than undefined results.
    if (v < minValue)
        v = minValue;
    else if (v > maxValue)
        v = maxValue;
    if (wholeNumbers) v = static_cast<float>(RoundHalfEven(v));
    return v;
}

void Slider::SetValue(float v) {
    if (std::isnan(v)) return;
    float next = Constrain(v);
    if (next == value_) return;
    value_ = next;
    onValueChanged.Invoke(next);
}

void Slider::SetValueWithoutNotify(float v) {
    if (!std::isnan(v)) value_ = Constrain(v);
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    SetValue(value_);
}

float Slider::normalizedValue() const {
    if (Approximately(minValue, maxValue)) return 0;
    return InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float n) {
    if (std::isnan(n)) return;
    SetValue(Lerp(minValue, maxValue, n));
}

float Slider::NormalizedAt(const Rect& rect, Vector2 point) const {
    // Window y grows downwards, so a bottom-to-top slider reads from its rectangle's bottom edge.
    float along = direction == SliderDirection::LeftToRight
                      ? (rect.width > 0 ? (point.x - rect.x) / rect.width : 0)
                      : (rect.height > 0 ? (rect.y + rect.height - point.y) / rect.height : 0);
    return Clamp01(along);
}

}  // namespace carpark
