// On-screen joysticks driven by fingers in their rectangles, and the held input of scripts.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/packages/joystick.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/frame_time.h"
#include "tests/support/near.h"

namespace carpark {
namespace {

// A 400x400 area in the bottom-left corner of the 1280x720 screen, with a ring of 200 (radius 100).
struct JoystickTest : ::testing::Test {
    // Members are initialised in this order, and it matters: the objects need the engine, the ring
    // needs the area as its parent, and the knob needs the ring.
    Engine engine;
    SceneObject& area = engine.CreateObject("LookJoystick");
    SceneObject& ring = engine.CreateObject("Background", &area);
    SceneObject& knob = engine.CreateObject("Handle", &ring);
    Joystick* stick = nullptr;

    void Build(JoystickKind kind) {
        LayOut(area, anchor::BottomLeft, {0, 0}, {400, 400});
        LayOut(ring, anchor::Center, {0, 0}, {200, 200});
        LayOut(knob, anchor::Center, {0, 0}, {80, 80});
        stick = &area.Add<Joystick>();
        stick->kind = kind;
        stick->background = ring.Get<RectTransform>();
        stick->handle = knob.Get<RectTransform>();
        // The frame comes after the kind and both parts are set, so the stick first runs fully
        // wired. A floating stick has hidden its ring by the end of it.
        engine.Frame(kDt);
    }
    Vector2 Value() { return stick->Direction(); }
};

TEST_F(JoystickTest, AFixedStickMeasuresFromItsRingsCentre) {
    Build(JoystickKind::Fixed);
    engine.input.PutTouch(3, TouchPhase::Began, {200, 200});  // the centre
    engine.Frame(kDt);
    EXPECT_TRUE(Near(Value(), {0, 0}, 1e-4f));
    // The ring's centre is at (200,200) and its radius is 100, so this is (50,-50) / 100 =
    // (0.5,-0.5).
    engine.input.PutTouch(3, TouchPhase::Moved, {250, 150});
    engine.Frame(kDt);
    EXPECT_TRUE(Near(Value(), {0.5f, -0.5f}, 1e-4f));  // y up
    EXPECT_TRUE(Near(knob.Get<RectTransform>()->anchoredPosition, {50, -50}, 1e-4f));
    engine.input.PutTouch(3, TouchPhase::Moved, {200, 600});  // far above, outside the area: still held, at most 1
    engine.Frame(kDt);
    EXPECT_TRUE(Near(Value(), {0, 1}, 1e-4f));
    engine.input.PutTouch(3, TouchPhase::Ended, {200, 600});
    engine.Frame(kDt);
    // Letting go brings both the value and the knob back to the centre.
    EXPECT_TRUE(Near(Value(), {0, 0}, 1e-4f));
    EXPECT_TRUE(Near(knob.Get<RectTransform>()->anchoredPosition, {0, 0}, 1e-4f));
}

TEST_F(JoystickTest, AFloatingStickAppearsWhereTheFingerLands) {
    Build(JoystickKind::Floating);
    EXPECT_FALSE(ring.activeSelf());
    engine.input.PutTouch(0, TouchPhase::Began, {300, 100});
    engine.Frame(kDt);
    EXPECT_TRUE(ring.activeSelf());
    // The finger is 100 right of and 100 below the area's centre at (200,200). The ring centres
    // itself there, so the value starts at zero.
    EXPECT_TRUE(Near(ring.Get<RectTransform>()->anchoredPosition, {100, -100}, 1e-4f));
    EXPECT_TRUE(Near(Value(), {0, 0}, 1e-4f));
    // 50 above the point where the finger landed, over a radius of 100, gives 0.5.
    engine.input.PutTouch(0, TouchPhase::Moved, {300, 150});
    engine.Frame(kDt);
    EXPECT_TRUE(Near(Value(), {0, 0.5f}, 1e-4f));
    // A cancelled touch ends the hold just as a lifted finger does, and hides the ring again.
    engine.input.PutTouch(0, TouchPhase::Cancelled, {300, 150});
    engine.Frame(kDt);
    EXPECT_FALSE(ring.activeSelf());
    EXPECT_TRUE(Near(Value(), {0, 0}, 1e-4f));
}

TEST_F(JoystickTest, FingersOutsideTheAreaOrAlreadyDownAreIgnored) {
    Build(JoystickKind::Fixed);
    engine.input.PutTouch(0, TouchPhase::Began, {900, 100});  // outside
    engine.Frame(kDt);
    // This point would read (0.5, 0) if the stick took the finger; only a touch that begins inside
    // may take it.
    engine.input.PutTouch(0, TouchPhase::Moved, {250, 200});  // moving in does not take it
    engine.Frame(kDt);
    EXPECT_TRUE(Near(Value(), {0, 0}, 1e-4f));
    EXPECT_FALSE(stick->held());
}

TEST_F(JoystickTest, HeldInputIsClampedAndAFingerTakesPrecedence) {
    Build(JoystickKind::Fixed);
    // Each axis is limited to 1 on its own: x drops from 2 to 1, y keeps its -0.5. The value is
    // there at once, without a frame.
    stick->SetHeldInput({2, -0.5f});
    EXPECT_TRUE(Near(Value(), {1, -0.5f}, 1e-4f));
    engine.input.PutTouch(0, TouchPhase::Began, {200, 200});
    engine.Frame(kDt);
    EXPECT_TRUE(Near(Value(), {0, 0}, 1e-4f));
    engine.input.PutTouch(0, TouchPhase::Ended, {200, 200});
    engine.Frame(kDt);
    // The held input was overridden by the finger, not cleared, so it comes back once the finger
    // lifts.
    EXPECT_TRUE(Near(Value(), {1, -0.5f}, 1e-4f));
}

}  // namespace
}  // namespace carpark
