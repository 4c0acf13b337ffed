/*
 * Turns pointer moves, presses and releases into events for interface objects, slider values and
 * one touch per frame. Move, Press and Release hit-test at once and update the shared hover, press
 * and drag state, while what the widgets hear waits in the engine's queue. FrameTouch works apart
 * from that queue: it uses up the motion and the pending press and release flags, so a second call
 * in one frame would skip a phase.
 */
#include "platform/ui/pointer_input.h"

#include "platform/core/engine.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer.h"
#include "platform/ui/slider.h"

namespace carpark {

namespace {

// Hands an event for the object to the next frame, if the object is still there then.
template <class F>
void Queue(Engine& engine, SceneObject& object, F deliver) {
    engine.QueueInterfaceEvent([r = Ref<SceneObject>(object), deliver] {
        if (r) deliver(*r);
    });
}

}  // namespace

void PointerInput::Move(Vector2 at, Vector2 window, std::optional<Vector2> motion) {
    // Adds up over several moves until FrameTouch takes the sum, and has to read at_ before it is
    // overwritten below.
    motion_ = motion_ + motion.value_or(at - at_);
    const bool moved = at.x != at_.x || at.y != at_.y;
    at_ = at;
    PointerEvent event{at, 0, window};
    if (dragging_) DragSlider(at, window);
    // A drag needs a change of place, so motion reported by a locked cursor shows up in FrameTouch
    // alone.
    if (SceneObject* pressed = state_.pressed.get(); pressed && held_ && moved)
        Queue(engine_, *pressed, [event](SceneObject& o) { PointerDrag(o, event); });
    SceneObject* over = WidgetAt(engine_, at, window);
    if (over == state_.hovered.get()) return;
    if (SceneObject* old = state_.hovered.get())
        Queue(engine_, *old, [event](SceneObject& o) { PointerExit(o, event); });
    state_.hovered = over ? Ref<SceneObject>(*over) : Ref<SceneObject>();
    if (over) Queue(engine_, *over, [event](SceneObject& o) { PointerEnter(o, event); });
}

SceneObject* PointerInput::Press(Vector2 at, Vector2 window, bool asTouch) {
    held_ = true;
    if (asTouch) pressPending_ = true;
    SceneObject* target = WidgetAt(engine_, at, window);
    state_.pressed = target ? Ref<SceneObject>(*target) : Ref<SceneObject>();
    if (!target) return nullptr;
    PointerEvent event{at, 0, window};
    Queue(engine_, *target, [event](SceneObject& o) { PointerPress(o, event); });
    if (Slider* s = target->Get<Slider>(); s && s->AcceptsPlayerInput()) {
        dragging_ = Ref<SceneObject>(*target);
        DragSlider(at, window);
    }
    return target;
}

SceneObject* PointerInput::Release(Vector2 at, Vector2 window) {
    held_ = false;
    // A press and release between two frames leave both flags set: the next FrameTouch gives
    // Began, and the one after it Ended at releasedAt_.
    if (touchActive_ || pressPending_) {
        releasePending_ = true;
        releasedAt_ = at;
    }
    SceneObject* pressed = state_.pressed.get();
    state_.pressed = {};
    PointerEvent event{at, 0, window};
    if (pressed) Queue(engine_, *pressed, [event](SceneObject& o) { PointerRelease(o, event); });
    // Letting go of a dragged slider is not a click, even with the pointer still over it.
    if (dragging_) {
        dragging_ = {};
        return nullptr;
    }
    // A click is a press and a release on the same widget.
    if (!pressed || WidgetAt(engine_, at, window) != pressed) return nullptr;
    Queue(engine_, *pressed, [event](SceneObject& o) { ClickObject(o, event); });
    return pressed;
}

void PointerInput::DragSlider(Vector2 at, Vector2 window) {
    SceneObject* o = dragging_.get();
    Slider* s = o ? o->Get<Slider>() : nullptr;
    std::optional<Rect> rect = o ? WindowRect(*o, window) : std::nullopt;
    if (!s || !s->AcceptsPlayerInput() || !rect || rect->width <= 0 || rect->height <= 0) return;
    // With a range of 10 to 20, a point a quarter of the way along gives 10 + 0.25 * 10 = 12.5.
    // Rounding to whole numbers happens later, in SetValue, so onSliderDragged hears the unrounded
    // value.
    float value = s->minValue + s->NormalizedAt(*rect, at) * (s->maxValue - s->minValue);
    if (onSliderDragged) onSliderDragged(*o, value);
    engine_.QueueInterfaceEvent([r = Ref<Slider>(s), value] {
        if (r) r->SetValue(value);
    });
}

std::optional<Touch> PointerInput::FrameTouch(Vector2 window) {
    // A touch that ends does so where the pointer came up, even when it has gone down elsewhere since.
    const Vector2 where = touchActive_ && releasePending_ ? releasedAt_ : at_;
    Vector2 at{where.x, window.y - where.y};
    Vector2 moved{motion_.x, -motion_.y};
    motion_ = {};
    if (touchActive_) {
        TouchPhase phase = releasePending_                  ? TouchPhase::Ended
                           : (moved.x != 0 || moved.y != 0) ? TouchPhase::Moved
                                                            : TouchPhase::Stationary;
        // A press made since the release stays pending, so the following call begins a new touch.
        if (releasePending_) touchActive_ = releasePending_ = false;
        return Touch{0, phase, at, moved};
    }
    if (pressPending_) {
        touchActive_ = true;
        pressPending_ = false;
        return Touch{0, TouchPhase::Began, at, {}};
    }
    return std::nullopt;
}

}  // namespace carpark
