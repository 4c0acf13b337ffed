/*
 * Turns touches into a deflection once per frame, in Sync, whether a reader or OnFrame gets there
 * first. finger_ decides which value counts: touchValue_ while a finger holds the stick,
 * heldValue_ otherwise. Window points run y down but deflections and anchored positions run y up,
 * so y is negated on the way.
 */
#include "platform/packages/joystick.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/touch_reach.h"

namespace carpark {

const RectTransform* Joystick::Ring() const { return background ? background.get() : object().Get<RectTransform>(); }

bool Joystick::RingApart() const { return background && background.get() != object().Get<RectTransform>(); }

Vector2 Joystick::Direction() {
    Sync();
    return held() ? touchValue_ : heldValue_;
}

void Joystick::SetHeldInput(Vector2 value) {
    heldValue_ = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
    if (!held()) PlaceHandle();
}

void Joystick::OnStarted() {
    // Only a ring with its own object is hidden; hiding the area itself would switch the joystick
    // off with it.
    if (kind == JoystickKind::Floating && RingApart()) background->object().SetActive(false);
}

void Joystick::OnFrame() { Sync(); }

void Joystick::Sync() {
    if (syncedFrame_ == engine().frame()) return;
    syncedFrame_ = engine().frame();
    const Input& input = engine().input;
    const Vector2 screen = input.screenSize;

    if (held()) {
        const Touch* it = input.HeldTouch(finger_);
        if (!it) {
            // No return here: a new finger that begins in this same frame can take the stick at
            // once.
            Release();
        } else {
            const RectTransform* ring = Ring();
            auto rect = ring ? WindowRect(ring->object(), screen) : std::nullopt;
            float radius = rect ? std::min(rect->width, rect->height) / 2 : 0;
            Vector2 offset = TouchWindowPoint(engine(), *it) - centre_;
            // With a radius of 50, a finger 30 right of and 40 below the centre gives (0.6, -0.8);
            // at twice that offset the clamp gives the same.
            touchValue_ = radius > 0 ? ClampMagnitude(Vector2{offset.x, -offset.y} / radius, 1) : Vector2{};
            PlaceHandle();
            return;
        }
    }
    // A free stick is taken by a finger that begins inside the area this frame.
    auto area = WindowRect(object(), screen);
    if (!area || !isActiveAndEnabled()) return;
    for (const Touch& t : input.Touches()) {
        if (t.phase != TouchPhase::Began || !area->Contains(TouchWindowPoint(engine(), t))) continue;
        finger_ = t.fingerId;
        touchValue_ = {};
        if (kind == JoystickKind::Floating) {
            centre_ = TouchWindowPoint(engine(), t);
            PlaceRing(centre_);
        } else {
            const RectTransform* ring = Ring();
            auto rect = ring ? WindowRect(ring->object(), screen) : std::nullopt;
            centre_ = rect ? rect->center() : area->center();
        }
        PlaceHandle();
        return;
    }
}

void Joystick::Release() {
    // Cleared before PlaceHandle runs, so that the knob goes to the held input and not to the old
    // touch.
    finger_ = -1;
    touchValue_ = {};
    if (kind == JoystickKind::Floating && RingApart()) background->object().SetActive(false);
    PlaceHandle();
}

void Joystick::PlaceRing(Vector2 windowPoint) {
    if (!RingApart()) return;
    auto area = WindowRect(object(), engine().input.screenSize);
    if (!area) return;
    // The ring hangs from the area's centre; its offset is in reference pixels, y up.
    float scale = InterfaceScale(object(), engine().input.screenSize);
    Vector2 offset = windowPoint - area->center();
    background->anchorMin = background->anchorMax = anchor::Center;
    // At a scale of 2, a finger 40 pixels right of and 60 below the area's centre puts the ring at
    // (20, -30).
    background->anchoredPosition = scale > 0 ? Vector2{offset.x, -offset.y} / scale : Vector2{};
    background->object().SetActive(true);
}

void Joystick::PlaceHandle() {
    if (!handle) return;
    const RectTransform* ring = Ring();
    // This radius comes from the ring's own size, not from window pixels as in Sync; the
    // deflection has no unit, so it fits both.
    float radius = ring ? std::min(ring->sizeDelta.x, ring->sizeDelta.y) / 2 : 0;
    handle->anchoredPosition = (held() ? touchValue_ : heldValue_) * radius;
}

}  // namespace carpark
