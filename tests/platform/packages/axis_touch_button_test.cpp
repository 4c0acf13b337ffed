// The on-screen driving controls: fingers that hold pedals and steering buttons, and the axes
// they drive together with the keys.
#include "platform/packages/axis_touch_button.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// Reads the axes in its physics steps, as the car does.
class AxisProbe : public Behaviour {
public:
    // The values of the latest physics step, kept so that tests can compare them with what a read
    // between frames gives.
    float vertical = 0, horizontal = 0;

protected:
    void OnPhysicsStep() override {
        vertical = engine().input.GetAxis("Vertical");
        horizontal = engine().input.GetAxis("Horizontal");
    }
};

// Gas and brake in the bottom-right corner, the steering in the bottom-left, on a 1280x720 canvas.
// Screen points (from the bottom left, y up) at the buttons' centres.
constexpr Vector2 kGasAt{1195, 115}, kBrakeAt{1045, 95}, kLeftAt{90, 90}, kRightAt{250, 90}, kNowhere{640, 400};

// The order of the members matters: the buttons are built in their initialisers by Button, which
// needs the engine and the canvas object to exist already.
struct AxisTouchButtonTest : ::testing::Test {
    Engine engine;
    SceneObject& canvas = engine.CreateObject("Canvas");
    AxisTouchButton& gas = Button("GasPedal", "Vertical", 1, {-20, 20}, {130, 190});
    AxisTouchButton& brake = Button("BrakePedal", "Vertical", -1, {-170, 20}, {130, 150});
    // Offsets count from the bottom-right corner, so a place given from the left edge is
    // converted: 20 - 1280 + 140 = -1120 puts the button's right edge at x 160 and its left edge
    // at 20. The centre is then at 90, as in kLeftAt.
    AxisTouchButton& left = Button("SteerLeft", "Horizontal", -1, {20 - 1280 + 140, 20}, {140, 140});
    AxisTouchButton& right = Button("SteerRight", "Horizontal", 1, {180 - 1280 + 140, 20}, {140, 140});
    AxisProbe& probe = engine.CreateObject("Car").Add<AxisProbe>();

    // Runs after the buttons have been made under the canvas object. The frame at the end comes
    // before the first touch of any test.
    AxisTouchButtonTest() {
        canvas.Add<Canvas>();
        FillParent(canvas);
        engine.Frame(kDt);
    }
    // The colour given to the face here, half-transparent black, is the one the tests expect back
    // once a button is let go.
    AxisTouchButton& Button(const char* name, const char* axis, float value, Vector2 offset, Vector2 size) {
        auto& o = engine.CreateObject(name, &canvas);
        LayOut(o, anchor::BottomRight, offset, size);
        auto& face = o.Add<Image>();
        face.color = {0, 0, 0, 0.5f};
        auto& b = o.Add<AxisTouchButton>();
        b.axisName = axis;
        b.axisValue = value;
        b.face = face;
        b.pressedColor = {0, 1, 0, 1};
        return b;
    }
    void Put(int finger, TouchPhase phase, Vector2 at) { engine.input.PutTouch(finger, phase, at); }
    float Vertical() const { return engine.input.GetAxis("Vertical"); }
    float Horizontal() const { return engine.input.GetAxis("Horizontal"); }
    // Two frames of 1/60 s always hold a physics step of 0.02 s.
    void Frames(int n = 1) { engine.RunFrames(n, kDt); }
};

TEST_F(AxisTouchButtonTest, AFingerThatBeginsOnAPedalHoldsItWhereverItMovesUntilItLifts) {
    Put(1, TouchPhase::Began, kGasAt);
    Frames();
    EXPECT_TRUE(gas.held());
    EXPECT_EQ(Vertical(), 1);
    EXPECT_EQ(gas.face->color, (Color{0, 1, 0, 1}));
    // One frame of 1/60 s can fall between two physics steps of 0.02 s, so the probe is checked
    // after two more.
    Frames(2);  // standing still
    EXPECT_EQ(probe.vertical, 1);
    Put(1, TouchPhase::Moved, kNowhere);  // sliding off does not let go
    Frames();
    EXPECT_EQ(Vertical(), 1);
    Put(1, TouchPhase::Ended, kNowhere);
    Frames();
    EXPECT_FALSE(gas.held());
    EXPECT_EQ(Vertical(), 0);
    EXPECT_EQ(gas.face->color, (Color{0, 0, 0, 0.5f}));
}

TEST_F(AxisTouchButtonTest, OnlyAFingerThatLandsOnAButtonTakesIt) {
    Put(1, TouchPhase::Began, kNowhere);
    Frames();
    Put(1, TouchPhase::Moved, kGasAt);  // sliding on takes nothing
    Frames();
    EXPECT_FALSE(gas.held());
    EXPECT_EQ(Vertical(), 0);
    Put(2, TouchPhase::Began, kGasAt);
    // The point is 10 to the side of the centre and 10 above it, well inside the 130x190 pedal, so
    // it is finger 2's hold that keeps finger 3 out and not a miss.
    Put(3, TouchPhase::Began, kGasAt + Vector2{10, 10});  // a second finger on a held pedal adds nothing
    Frames();
    EXPECT_EQ(gas.finger(), 2);
    EXPECT_EQ(Vertical(), 1);
    Put(3, TouchPhase::Ended, kGasAt);  // nor does its lifting let go
    Frames();
    EXPECT_EQ(Vertical(), 1);
    // A cancelled touch has to release the pedal just as a lifted one does, or the gas would stay
    // on.
    Put(2, TouchPhase::Cancelled, kGasAt);
    Frames();
    EXPECT_EQ(Vertical(), 0);
}

TEST_F(AxisTouchButtonTest, FingersOnSeveralButtonsAndTheKeysDriveTogether) {
    struct Case {
        const char* what;
        std::vector<Vector2> fingers;
        float verticalKey, horizontalKey;
        float vertical, horizontal;
    };
    const Case cases[] = {
        {"gas and steering at once", {kGasAt, kRightAt}, 0, 0, 1, 1},
        {"brake and left", {kBrakeAt, kLeftAt}, 0, 0, -1, -1},
        {"gas and brake cancel out", {kGasAt, kBrakeAt}, 0, 0, 0, 0},
        {"both steering buttons", {kLeftAt, kRightAt}, 0, 0, 0, 0},
        {"a key with no finger", {}, 1, -1, 1, -1},
        {"a key and its pedal drive as one", {kGasAt}, 1, 0, 1, 0},
        {"the back key against the gas", {kGasAt}, -1, 0, 0, 0},
        {"a pedal with a steering key", {kBrakeAt}, 0, 1, -1, 1},
    };
    // The cases share one engine, so each lifts its fingers and clears its keys at the end; the
    // two checks for 0 make sure nothing leaks into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetAxis plays the part of the keys, which join with the buttons within -1 to 1: key 1
        // with the gas gives 1 and not 2, while key -1 with the gas gives 0.
        engine.input.SetAxis("Vertical", c.verticalKey);
        engine.input.SetAxis("Horizontal", c.horizontalKey);
        for (size_t i = 0; i < c.fingers.size(); ++i) Put(static_cast<int>(i) + 1, TouchPhase::Began, c.fingers[i]);
        // Two frames, so that the probe has had a physics step with these fingers down and must
        // agree with the direct reads.
        Frames(2);
        EXPECT_EQ(Vertical(), c.vertical);
        EXPECT_EQ(Horizontal(), c.horizontal);
        EXPECT_EQ(probe.vertical, c.vertical);
        EXPECT_EQ(probe.horizontal, c.horizontal);
        for (size_t i = 0; i < c.fingers.size(); ++i) Put(static_cast<int>(i) + 1, TouchPhase::Ended, c.fingers[i]);
        engine.input.SetAxis("Vertical", 0);
        engine.input.SetAxis("Horizontal", 0);
        Frames();
        EXPECT_EQ(Vertical(), 0);
        EXPECT_EQ(Horizontal(), 0);
    }
}

TEST_F(AxisTouchButtonTest, APressReachesThePhysicsStepOfItsOwnFrame) {
    // From here every frame of 0.02 s runs one physics step.
    Put(1, TouchPhase::Began, kGasAt);
    // The fixture's frame left 1/60 s over, less than a step. Adding 0.02 s makes about 0.037 s,
    // which holds one step and leaves the same remainder for the next frame.
    engine.Frame(0.02f);
    EXPECT_EQ(probe.vertical, 1);
    Put(1, TouchPhase::Ended, kGasAt);
    engine.Frame(0.02f);
    EXPECT_EQ(probe.vertical, 0);
}

TEST_F(AxisTouchButtonTest, APanelOverAButtonTakesTheFinger) {
    // Made after the buttons and filling the canvas, the panel lies over the pedal and takes the
    // touch although it has no button of its own.
    auto& panel = engine.CreateObject("FailPanel", &canvas);
    panel.Add<Image>();
    FillParent(panel);
    Put(1, TouchPhase::Began, kGasAt);
    Frames();
    EXPECT_FALSE(gas.held());
    EXPECT_EQ(Vertical(), 0);
}

TEST_F(AxisTouchButtonTest, AHiddenOrDisabledButtonLetsGoAndTheOldFingerDoesNotTakeItBack) {
    struct Case {
        const char* what;
        std::function<void(AxisTouchButton&, bool)> hide;  // hide (false) or show (true)
    };
    const Case cases[] = {
        {"hidden", [](AxisTouchButton& b, bool on) { b.object().SetActive(on); }},
        {"disabled", [](AxisTouchButton& b, bool on) { b.SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(1, TouchPhase::Began, kGasAt);
        Frames();
        ASSERT_EQ(Vertical(), 1);
        // The finger stays down while the button goes and comes back. With no new Began the pedal
        // must stay free, or the car would pull away on a touch from before.
        c.hide(gas, false);
        Frames();
        EXPECT_FALSE(gas.held());
        EXPECT_EQ(Vertical(), 0);
        EXPECT_EQ(gas.face->color, (Color{0, 0, 0, 0.5f}));
        c.hide(gas, true);
        Frames();
        EXPECT_EQ(Vertical(), 0);
        // Lifts the old finger so that the next case can begin a new touch with the same number.
        Put(1, TouchPhase::Ended, kGasAt);
        Frames();
    }
    // A destroyed pedal drives nothing either.
    Put(1, TouchPhase::Began, kGasAt);
    Frames();
    // Destroyed while held. After this the gas reference must not be used, so the axis alone is
    // checked.
    engine.Destroy(gas.object());
    Frames();
    EXPECT_EQ(Vertical(), 0);
}

}  // namespace
}  // namespace carpark
