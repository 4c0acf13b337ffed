#pragma once
// The colour picker's saturation and value area: a finger (or the mouse) that comes down on it
// picks the saturation (left to right) and the value (bottom to top) under it, and keeps picking
// as it drags, wherever it goes, until it lifts; past the area's edges it holds at them. A
// finger that came down elsewhere, or on a widget over the area, does nothing here.
#include <optional>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class ColorPicker;
struct Touch;

class ColorArea : public Behaviour {
public:
    Ref<ColorPicker> picker;

    // Picks at `point` (window pixels from the top left) of a window of `window` pixels.
    void PickAt(Vector2 point, Vector2 window);

protected:
    void OnFrame() override;

private:
    std::optional<int> finger_;  // the finger that came down here, while it is down
};

}  // namespace carpark
