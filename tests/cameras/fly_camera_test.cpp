// The fly camera: its five controls found by name, the moves and turns they give, the recentring.
#include <gtest/gtest.h>

#include "cameras/fly_camera_controller.h"
#include "platform/core/engine.h"
#include "platform/packages/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer.h"
#include "platform/ui/slider.h"
#include "tests/support/frame_time.h"
#include "tests/support/near.h"

namespace carpark {
namespace {

constexpr const char* kReset = "Sliders have been reset to the center.";

// The controls are built with the fixture, but the controller is added only in Start(). A test can
// therefore destroy or deactivate a control first and see how the controller copes when it looks
// them up by name.
struct FlyCameraTest : ::testing::Test {
    Engine engine;
    Joystick* left = &engine.CreateObject("LeftJoystick").Add<Joystick>();
    Joystick* right = &engine.CreateObject("RightJoystick").Add<Joystick>();
    Slider* vertical = &engine.CreateObject("VerticalSlider").Add<Slider>();
    Slider* horizontal = &engine.CreateObject("HorizontalSlider").Add<Slider>();
    Button* reset = &engine.CreateObject("ResetSlidersButton").Add<Button>();
    SceneObject& camera = engine.CreateObject("FlyCamera");
    FlyCameraController* fly = nullptr;

    void Start() {
        // Without this, a slider found at 0.5 after the start could simply have been there
        // already.
        vertical->SetValue(0.9f);  // off centre until the camera starts
        camera.transform().SetPosition({1, 2, 3});
        fly = &camera.Add<FlyCameraController>();
        engine.Frame(kDt);
    }
    Vector3 At() const { return camera.transform().Position(); }
};

TEST_F(FlyCameraTest, StartsWithOneResetLineAndStandsStill) {
    Start();
    ASSERT_EQ(engine.log.Lines().size(), 1u);
    EXPECT_EQ(engine.log.Lines()[0].message, kReset);
    EXPECT_EQ(vertical->value(), 0.5f);
    EXPECT_EQ(horizontal->value(), 0.5f);
    // Half a second with nothing touched: the position must match exactly, and the log must not
    // grow, so the recentring belongs to the start and is not repeated each frame.
    engine.RunFrames(30, kDt);
    EXPECT_EQ(At(), (Vector3{1, 2, 3}));
    EXPECT_EQ(engine.log.Lines().size(), 1u);
}

TEST_F(FlyCameraTest, FullDeflectionForOneSecond) {
    struct Case {
        const char* what;
        Vector2 leftStick, rightStick;
        float verticalSlider;
        bool invertMoveY;
        Vector3 move;   // expected change of position
        float yawTurn;  // expected change of yaw, degrees
    };
    // The expected values are one second's worth of each rate: 10 units for a full stick, 100
    // degrees of yaw, and 5 units for a slider at either end. A slider rests at 0.5, so 1 and 0
    // give equal and opposite moves.
    for (const Case& c : {
             Case{"left stick forward", {0, 1}, {}, 0.5f, false, {0, 0, 10}, 0},
             Case{"left stick right", {1, 0}, {}, 0.5f, false, {10, 0, 0}, 0},
             Case{"inverted forward goes back", {0, 1}, {}, 0.5f, true, {0, 0, -10}, 0},
             Case{"right stick right", {}, {1, 0}, 0.5f, false, {}, 100},
             Case{"slider top climbs", {}, {}, 1, false, {0, 5, 0}, 0},
             Case{"slider bottom sinks", {}, {}, 0, false, {0, -5, 0}, 0},
         }) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps position, yaw and held sticks from adding up from one
        // case to the next.
        Engine fresh;
        auto& l = fresh.CreateObject("LeftJoystick").Add<Joystick>();
        auto& r = fresh.CreateObject("RightJoystick").Add<Joystick>();
        auto& v = fresh.CreateObject("VerticalSlider").Add<Slider>();
        fresh.CreateObject("HorizontalSlider").Add<Slider>();
        auto& cam = fresh.CreateObject("FlyCamera");
        auto& controller = cam.Add<FlyCameraController>();
        controller.invertMoveY = c.invertMoveY;
        // This frame has to come before the slider is set. Starting puts the sliders back to 0.5,
        // so a value of 1 set earlier would be lost and the climbing case would stay level.
        fresh.Frame(kDt);  // started: sliders centred
        v.SetValue(c.verticalSlider);
        l.SetHeldInput(c.leftStick);
        r.SetHeldInput(c.rightStick);
        fresh.RunFrames(60, kDt);
        EXPECT_TRUE(Near(cam.transform().Position(), c.move, 1e-3f));
        EXPECT_NEAR(cam.transform().EulerAngles().y, c.yawTurn, 1e-2f);
    }
}

TEST_F(FlyCameraTest, RightStickUpTiltsTheViewUp) {
    Start();
    right->SetHeldInput({0, 1});
    engine.RunFrames(6, kDt);  // 10 degrees
    // Six frames are a tenth of a second, which at 100 degrees a second is 10 degrees. Looking up
    // is a negative turn about x, and -10 reads back as 350.
    EXPECT_NEAR(camera.transform().EulerAngles().x, 350, 1e-2f);
    EXPECT_GT(camera.transform().Forward().y, 0);
}

TEST_F(FlyCameraTest, TheResetButtonRecentresAndLogsEachTime) {
    Start();
    vertical->SetValue(1);
    horizontal->SetValue(0.2f);
    ClickObject(reset->object());
    engine.Frame(kDt);
    EXPECT_EQ(vertical->value(), 0.5f);
    EXPECT_EQ(horizontal->value(), 0.5f);
    ClickObject(reset->object());
    engine.Frame(kDt);
    // One line from the start and one from each click. The second click finds both sliders already
    // centred and still logs.
    EXPECT_EQ(engine.log.Count(kReset), 3);
}

TEST_F(FlyCameraTest, AMissingJoystickStopsEverythingWithAWarningEachFrame) {
    engine.Destroy(right->object());
    // A frame runs between the removal and Start(), so the controller searches a scene that no
    // longer has the stick.
    engine.Frame(kDt);
    Start();
    EXPECT_EQ(engine.log.Count(LogLevel::Error, "Right joystick 'RightJoystick' not found in the scene!"), 1);
    vertical->SetValue(1);
    left->SetHeldInput({0, 1});
    engine.RunFrames(10, kDt);
    // The left stick and the vertical slider both exist and are pushed, yet neither moves the
    // camera: one missing joystick halts the slider moves as well.
    EXPECT_EQ(At(), (Vector3{1, 2, 3}));
    // One warning from the frame inside Start() and ten from the frames above; the frame before
    // Start() had no controller yet.
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "Joysticks not found. Check names or hierarchy."), 11);
}

TEST_F(FlyCameraTest, MissingSlidersAndButtonAreReportedOnceAndTheRestWorks) {
    vertical->object().SetActive(false);  // find-by-name finds active objects only
    engine.Destroy(reset->object());
    engine.Frame(kDt);
    Start();
    EXPECT_EQ(engine.log.Count(LogLevel::Error, "Vertical slider 'VerticalSlider' not found in the scene!"), 1);
    EXPECT_EQ(engine.log.Count(LogLevel::Error, "Reset button 'ResetSlidersButton' not found in the scene!"), 1);
    EXPECT_EQ(engine.log.Count(kReset), 1);
    horizontal->SetValue(1);
    engine.RunFrames(60, kDt);
    // The horizontal slider at its end gives 5 units in a second, taking x from 1 to 6. Height
    // stays at 2 although Start() left the vertical slider at 0.9, because that slider was never
    // found.
    EXPECT_TRUE(Near(At(), {6, 2, 3}, 1e-3f));
}

}  // namespace
}  // namespace carpark
