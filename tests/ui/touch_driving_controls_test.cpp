// When the on-screen driving controls are up: touch mode, a running game, the HUD shown and no
// panel that stops the drive.
#include "ui/touch_driving_controls.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/packages/car_package.h"
#include "ui/image_transparency_toggle.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// The pads and the four panels begin inactive, so the single frame at the end of the constructor
// is what switches the pads on, and a test begins with them shown. The component sits on the pads'
// parent: hiding the pads leaves the component itself active, so it can bring them back later. The
// engine is declared first because the initialisers below it create their objects through it.
struct TouchDrivingControlsTest : ::testing::Test {
    Engine engine;
    SceneObject& root = engine.CreateObject("TouchDriving");
    SceneObject& pads = engine.CreateObject("TouchControls", &root).Inactive();
    SceneObject& failPanel = engine.CreateObject("FailPanel").Inactive();
    SceneObject& winPanel = engine.CreateObject("CourseCompletePanel").Inactive();
    SceneObject& pauseMenu = engine.CreateObject("PauseMenu").Inactive();
    SceneObject& flyControls = engine.CreateObject("FlyControls").Inactive();
    ImageTransparencyToggle& hud = engine.CreateObject("HudVisibility").Add<ImageTransparencyToggle>();
    TouchDrivingControls& driving = root.Add<TouchDrivingControls>();

    TouchDrivingControlsTest() {
        driving.controls = pads;
        driving.hud = hud;
        // Only this name is added by hand. The tests expect the other three panels to hide the
        // pads as well, without being named here.
        driving.blockingPanels.push_back("FlyControls");
        engine.System<CarPackage>().SetControlMode(ControlMode::Mobile);
        engine.Frame(kDt);
    }
};

TEST_F(TouchDrivingControlsTest, TheControlsHideWhileTheyCannotDriveAndComeBackAfter) {
    EXPECT_TRUE(pads.activeSelf());
    // This object is active throughout, so getting a panel's name, or having its own name listed,
    // is enough to make it count as a shown panel.
    SceneObject& other = engine.CreateObject("Other");
    SceneObject* made = nullptr;
    struct Case {
        const char* what;
        // Called with true and then with false. The second call must undo the first completely,
        // because the next case starts from what this one leaves behind.
        std::function<void(bool)> set;  // true: the state that hides the controls
    };
    const Case cases[] = {
        {"keyboard mode",
         [this](bool on) {
             engine.System<CarPackage>().SetControlMode(on ? ControlMode::Keyboard : ControlMode::Mobile);
         }},
        {"paused", [this](bool on) { engine.time.timeScale = on ? 0.0f : 1.0f; }},
        {"the HUD hidden", [this](bool on) { on ? hud.ToggleTransparency() : hud.OriginalToggle(); }},
        {"the failure panel", [this](bool on) { failPanel.SetActive(on); }},
        {"the win panel", [this](bool on) { winPanel.SetActive(on); }},
        {"the pause menu", [this](bool on) { pauseMenu.SetActive(on); }},
        {"a panel the scene names", [this](bool on) { flyControls.SetActive(on); }},
        // What is shown is kept between frames: these must reach it too.
        {"an object renamed to a panel's name", [&other](bool on) { other.SetName(on ? "FailPanel" : "Other"); }},
        {"a panel named while it runs",
         [this](bool on) { on ? driving.blockingPanels.push_back("Other") : driving.blockingPanels.pop_back(); }},
        {"a panel made, then destroyed",
         [this, &made](bool on) { on ? void(made = &engine.CreateObject("PauseMenu")) : engine.Destroy(*made); }},
    };
    // One frame follows each change, so the component has a single update in which to notice it.
    // The pads are checked after both halves: a cause that hides them but never lets them return
    // fails too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(true);
        engine.Frame(kDt);
        EXPECT_FALSE(pads.activeSelf());
        c.set(false);
        engine.Frame(kDt);
        EXPECT_TRUE(pads.activeSelf());
    }
    // A panel inside a hidden parent is not shown, so it hides nothing.
    auto& hiddenParent = engine.CreateObject("Menus").Inactive();
    // Its own active flag is on and only the parent is off. A check of that flag alone, without
    // the parents, would hide the pads here.
    engine.CreateObject("FailPanel", &hiddenParent);
    engine.Frame(kDt);
    EXPECT_TRUE(pads.activeSelf());
    // None of the states above may log anything, including the panel that was made and then
    // destroyed.
    EXPECT_TRUE(engine.log.Lines().empty());
}

// Three frames with one line in the log show that the message is not repeated on later updates.
TEST(TouchDrivingControls, WithoutControlsItSaysSoOnceAndStaysIdle) {
    Engine engine;
    engine.CreateObject("TouchDriving").Add<TouchDrivingControls>();
    engine.RunFrames(3, kDt);
    ASSERT_EQ(engine.log.Lines().size(), 1u);
    EXPECT_EQ(engine.log.Lines()[0].message, "TouchDrivingControls: no controls assigned.");
}

}  // namespace
}  // namespace carpark
