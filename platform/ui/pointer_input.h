#pragma once
// One pointer on the interface as a player works it: the window's mouse, or a play script's
// pointer. It hovers the top-most widget under it, presses the widget reached where it goes down,
// drags a pressed slider along with it, and clicks when it comes up on the widget it went down
// on. A behaviour pressed hears the press, the drag and the release (platform/ui/pointer.h), and
// while held the pointer is touch 0 for the game's touch readers (drag areas, joysticks). Every
// effect reaches the game through the engine's interface queue, in the next frame.
#include <functional>
#include <optional>

#include "platform/core/input.h"
#include "platform/core/ref.h"
#include "platform/math/vector.h"

namespace carpark {

class Engine;
class SceneObject;

// What the pointer is doing to the interface: for the buttons' tints and the text caret.
struct PointerState {
    Ref<SceneObject> hovered, pressed, focused;
};

class PointerInput {
public:
    explicit PointerInput(Engine& engine) : engine_(engine) {}

    // Positions are window pixels from the top left; `window` is the window's size. `motion` is
    // the movement the device reports (a locked cursor moves without changing place); by default
    // the change of place.
    void Move(Vector2 at, Vector2 window, std::optional<Vector2> motion = std::nullopt);
    // Goes down at `at`: returns the widget reached there, if any. `asTouch` false for a press
    // the device also gives as a touch of its own (a touch screen's finger), so it is not touch 0 too.
    SceneObject* Press(Vector2 at, Vector2 window, bool asTouch = true);
    // Comes up at `at`: returns the widget clicked (the one pressed, still under the pointer), if any.
    SceneObject* Release(Vector2 at, Vector2 window);

    // This frame's touch 0 (positions from the bottom left, y up), while the pointer is down or
    // has just come up; each call is one frame.
    std::optional<Touch> FrameTouch(Vector2 window);
    bool held() const { return held_ || touchActive_; }
    Vector2 position() const { return at_; }

    PointerState& state() { return state_; }
    const PointerState& state() const { return state_; }

    // Told each value a dragged slider is set to (the window records it as a script line).
    std::function<void(SceneObject& slider, float value)> onSliderDragged;

private:
    void DragSlider(Vector2 at, Vector2 window);

    Engine& engine_;
    PointerState state_;
    Ref<SceneObject> dragging_;  // a slider being dragged
    Vector2 at_;                 // window pixels from the top left
    Vector2 motion_;             // since the last frame's touch, window pixels, y down
    bool held_ = false, pressPending_ = false, releasePending_ = false, touchActive_ = false;
};

}  // namespace carpark
