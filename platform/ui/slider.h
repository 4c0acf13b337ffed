#pragma once
// A value between a minimum and a maximum. Listeners hear every real change, by the player or by code.
#include "platform/core/event.h"
#include "platform/math/vector.h"
#include "platform/ui/selectable.h"

namespace carpark {

struct Rect;

// Which way the value grows along the slider's rectangle.
enum class SliderDirection { LeftToRight, BottomToTop };

class Slider : public Selectable {
public:
    Event<float> onValueChanged;

    // Scene configuration. Writing these directly does not re-clamp the current value; SetRange does.
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;

    float value() const { return value_; }
    // Clamps to the range (and rounds, halves to even, with wholeNumbers); notifies only on a change.
    // A value that is not a number is ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Sets the range and re-clamps the current value, notifying when that changes it.
    void SetRange(float min, float max);

    // Position of the value within the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    // The normalized value a press at `point` (window pixels) on the slider's rectangle `rect`
    // means, 0..1 along its direction.
    float NormalizedAt(const Rect& rect, Vector2 point) const;

private:
    float Constrain(float v) const;
    float value_ = 0;
};

}  // namespace carpark
