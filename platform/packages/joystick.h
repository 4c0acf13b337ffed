#pragma once
// The virtual-joystick package: an on-screen stick driven by the touches that land in its
// rectangle, giving a horizontal and a vertical value from -1 to 1 (0 at rest).
//
// The joystick's object is its touch area (a RectTransform). A finger that begins inside the area
// takes the stick until it ends or is cancelled. A fixed joystick's centre is its ring's centre;
// a floating one shows its ring where the finger lands and hides it again when the finger lifts.
// The deflection is the finger's offset from the centre over the ring's radius, at most 1.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/vector.h"

namespace carpark {

class RectTransform;

enum class JoystickKind { Fixed, Floating };

class Joystick : public Behaviour {
public:
    JoystickKind kind = JoystickKind::Fixed;
    Ref<RectTransform> background;  // the ring, a child of the area; the area itself when empty
    Ref<RectTransform> handle;      // the knob, a child of the ring; follows the deflection

    // Read from this frame's touches on first use in a frame, so a reader never lags a frame.
    float Horizontal() { return Direction().x; }
    float Vertical() { return Direction().y; }
    Vector2 Direction();

    // A deflection held until changed, for play scripts and tests (each value clamped to -1..1);
    // a finger on the stick takes precedence while it is down.
    void SetHeldInput(Vector2 value);
    bool held() const { return finger_ >= 0; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    // Brings the stick up to this frame's touches; runs once a frame, whoever asks first.
    void Sync();
    void Release();
    void PlaceRing(Vector2 windowPoint);
    void PlaceHandle();
    const RectTransform* Ring() const;  // the background, or the area when there is none
    bool RingApart() const;             // the ring is its own object, shown and hidden apart

    long long syncedFrame_ = -1;
    int finger_ = -1;  // the finger that holds the stick, or -1
    Vector2 centre_;   // window pixels, y down
    Vector2 touchValue_;
    Vector2 heldValue_;
};

}  // namespace carpark
