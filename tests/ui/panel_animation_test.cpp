/*
 * Tests the opening and closing of UI panels, animated by UniversalPanelManager and immediate in
 * Windowopenclose. A call finds the panel by name and sets its first state at once; later engine
 * frames advance the fade, scale or slide, and a close deactivates the panel only at its end. The
 * tests therefore alternate calls with a fixed number of frames and check values between them. The
 * manager is also reached through a static instance, so some tests cover a second manager and a
 * scene reload.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "ui/universal_panel_manager.h"
#include "ui/windowopenclose.h"

namespace carpark {
namespace {

constexpr float kDt = 0.0625f;  // 0.3 s is reached in the fifth frame after the call

// The panel starts inactive under a canvas, and the manager has been through one frame before a
// test begins. The engine comes first because the other members are built from it.
struct PanelTest : ::testing::Test {
    Engine engine;
    SceneObject& canvas = engine.CreateObject("Canvas");
    SceneObject& settings = engine.CreateObject("SettingsPanel", &canvas).Inactive();
    UniversalPanelManager& manager = engine.CreateObject("PanelManager").Add<UniversalPanelManager>();

    PanelTest() { engine.Frame(kDt); }
    // Dereferences the group unchecked, so call it only once the panel has a CanvasGroup, either
    // added by the test or by the manager.
    float Alpha(const SceneObject& o) { return o.Get<CanvasGroup>()->alpha; }
    Vector3 Scale(const SceneObject& o) { return o.transform().LocalScale(); }
};

TEST_F(PanelTest, OpeningFadesInFromTransparentOverTheDurationAndAddsACanvasGroup) {
    ASSERT_EQ(settings.Get<CanvasGroup>(), nullptr);
    manager.OpenPanel("SettingsPanel");  // found though inactive
    EXPECT_TRUE(settings.activeSelf());
    ASSERT_NE(settings.Get<CanvasGroup>(), nullptr);
    EXPECT_EQ(Alpha(settings), 0);  // in the frame of the call
    // Each value is elapsed time over duration: 0.0625 / 0.3 is about 0.208 after one frame. The
    // fifth frame reaches 0.3125 s, past the end, so the value is held at 1.
    const float expected[] = {0.0625f / 0.3f, 0.125f / 0.3f, 0.1875f / 0.3f, 0.25f / 0.3f, 1};
    for (float a : expected) {
        engine.Frame(kDt);
        EXPECT_NEAR(Alpha(settings), a, 1e-5f);
    }
    EXPECT_EQ(manager.RunningSequences(), 0);
    EXPECT_EQ(Scale(settings), (Vector3{1, 1, 1}));  // Fade leaves the scale alone
}

TEST_F(PanelTest, ClosingWithScaleShrinksToFourFifthsAndDeactivatesAtTheEnd) {
    manager.animationType = AnimationType::Scale;
    settings.SetActive(true);
    settings.Add<CanvasGroup>().alpha = 0.4f;  // closing starts from 1 whatever the opacity was
    manager.ClosePanel("SettingsPanel");
    EXPECT_EQ(Alpha(settings), 1);
    engine.RunFrames(2, kDt);
    // Two frames are 0.125 s of 0.3 s, or about 0.417 of the way, so the scale is 1 - 0.2 * 0.417,
    // about 0.917. Only x and y shrink; z stays 1.
    EXPECT_NEAR(Scale(settings).x, 1 - 0.2f * 0.125f / 0.3f, 1e-5f);
    EXPECT_EQ(Scale(settings).z, 1);
    EXPECT_TRUE(settings.activeSelf());
    // The three remaining frames bring the total to 0.3125 s and finish the close.
    engine.RunFrames(3, kDt);
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_EQ(Alpha(settings), 0);
    EXPECT_EQ(Scale(settings), (Vector3{0.8f, 0.8f, 1}));

    manager.OpenPanel("SettingsPanel");  // grows back from 0.8
    EXPECT_EQ(Scale(settings), (Vector3{0.8f, 0.8f, 1}));
    engine.RunFrames(5, kDt);
    EXPECT_EQ(Scale(settings), (Vector3{1, 1, 1}));
}

TEST_F(PanelTest, SlideClosesDownwardsAndOpensBackToTheMiddle) {
    manager.animationType = AnimationType::Slide;
    settings.SetActive(true);
    // The sideways offset of 40 is there to be lost: the slide ends at x = 0 both when closing and
    // when opening.
    settings.transform().SetLocalPosition({40, 0, 0});
    manager.ClosePanel("SettingsPanel");
    engine.RunFrames(5, kDt);
    EXPECT_EQ(settings.transform().LocalPosition(), (Vector3{0, -100, 0}));
    manager.OpenPanel("SettingsPanel");
    engine.RunFrames(2, kDt);
    // After 0.125 s of 0.3 s the panel has risen about 41.7 of the 100 units, to about -58.3.
    EXPECT_NEAR(settings.transform().LocalPosition().y, -100 + 100 * 0.125f / 0.3f, 1e-3f);
    engine.RunFrames(3, kDt);
    EXPECT_EQ(settings.transform().LocalPosition(), (Vector3{0, 0, 0}));
}

TEST_F(PanelTest, TogglingAnOpenPanelClosesItAndAgainOpensIt) {
    settings.SetActive(true);
    manager.TogglePanel("SettingsPanel");
    engine.RunFrames(5, kDt);
    EXPECT_FALSE(settings.activeSelf());
    manager.TogglePanel("SettingsPanel");
    EXPECT_TRUE(settings.activeSelf());
    // The second toggle starts a fresh fade, so the panel is active but still fully transparent
    // until a frame runs.
    EXPECT_EQ(Alpha(settings), 0);
}

TEST_F(PanelTest, PausedTimeHoldsTheAnimationAtItsFirstFrame) {
    engine.time.timeScale = 0;
    // The fixture's own frame ran at full speed, so without this one the last delta would still be
    // 0.0625 when the panel opens.
    engine.Frame(kDt);  // a paused frame: its delta is 0 too
    manager.OpenPanel("SettingsPanel");
    engine.RunFrames(20, kDt);
    EXPECT_EQ(Alpha(settings), 0);
    // Closing while the opening is still held leaves two animations pending on the same panel.
    manager.ClosePanel("SettingsPanel");
    engine.RunFrames(20, kDt);
    EXPECT_TRUE(settings.activeSelf());

    engine.time.timeScale = 1;
    // Six frames give 0.375 s, enough for both 0.3 s animations to finish.
    engine.RunFrames(6, kDt);
    EXPECT_FALSE(settings.activeSelf());  // both ran on, and the close still deactivates at its end
}

TEST_F(PanelTest, ZeroDurationSetsTheEndAtOnceAndUnknownNamesDoNothing) {
    // With no duration the end state is checked straight after the call, with no frame in between.
    manager.animationDuration = 0;
    manager.OpenPanel("SettingsPanel");
    EXPECT_EQ(Alpha(settings), 1);
    manager.ClosePanel("SettingsPanel");
    EXPECT_FALSE(settings.activeSelf());
    size_t logged = engine.log.Lines().size();
    // Names match by exact case, so this one finds nothing, and a failed lookup adds no line to
    // the log.
    manager.OpenPanel("settingspanel");
    manager.TogglePanel("Nowhere");
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_EQ(engine.log.Lines().size(), logged);
}

TEST_F(PanelTest, TheFirstPanelOfTheNameIsTakenAndDestroyedOnesAreSkipped) {
    SceneObject& twin = engine.CreateObject("SettingsPanel").Inactive();
    manager.animationDuration = 0;
    manager.OpenPanel("SettingsPanel");
    EXPECT_TRUE(settings.activeSelf());
    EXPECT_FALSE(twin.activeSelf());
    // No frame follows the destroy, so the old panel is only marked for removal here; the lookup
    // has to pass over it to reach the twin.
    engine.Destroy(settings);
    manager.OpenPanel("SettingsPanel");
    EXPECT_TRUE(twin.activeSelf());
}

TEST_F(PanelTest, ASecondManagerDestroysItsOwnObjectAndItsCallsDoNothing) {
    SceneObject& second = engine.CreateObject("SecondManager");
    auto& extra = second.Add<UniversalPanelManager>();
    EXPECT_TRUE(second.destroying());
    // The extra manager is still valid to call, as its object is marked for destruction but goes
    // only when a frame runs.
    extra.OpenPanel("SettingsPanel");
    EXPECT_FALSE(settings.activeSelf());
    engine.Frame(kDt);
    EXPECT_EQ(UniversalPanelManager::instance.get(), &manager);
}

TEST(PanelManager, TheNextSceneTakesTheFirstManagerAsItsInstance) {
    Engine engine;
    engine.scenes().Register("A", [](SceneBuilder& s) { s.Object("M").Add<UniversalPanelManager>(); });
    engine.LoadScene("A");
    engine.Frame(kDt);
    UniversalPanelManager* first = UniversalPanelManager::instance.get();
    ASSERT_NE(first, nullptr);
    // Loading the same scene again builds a second manager. One that mistook the outgoing manager
    // for a live instance would destroy itself, and the scene would end up with none.
    engine.LoadScene("A");
    engine.RunFrames(2, kDt);
    EXPECT_NE(UniversalPanelManager::instance.get(), nullptr);
    EXPECT_FALSE(UniversalPanelManager::instance->destroying());
    EXPECT_EQ(engine.FindAll<UniversalPanelManager>().size(), 1u);
}

TEST_F(PanelTest, DeactivatingTheManagerLeavesThePanelAsTheLastFrameSetIt) {
    manager.OpenPanel("SettingsPanel");
    engine.Frame(kDt);
    // One frame leaves the alpha at about 0.208, a value between the two ends, so both a reset and
    // a silent finish would be noticed.
    float at = Alpha(settings);
    manager.object().SetActive(false);
    engine.RunFrames(5, kDt);
    EXPECT_EQ(Alpha(settings), at);
}

// No frame is run in this test, so each change must be visible as soon as the call returns.
TEST(Windowopenclose, SwitchesItsPanelAtOnceAndWithoutAPanelDoesNothing) {
    Engine engine;
    SceneObject& help = engine.CreateObject("HelpPanel");
    auto& window = engine.CreateObject("Help").Add<Windowopenclose>();
    window.TogglePanel();  // no panel yet
    window.panel = help;
    window.TogglePanel();
    EXPECT_FALSE(help.activeSelf());
    window.TogglePanel();
    EXPECT_TRUE(help.activeSelf());
    window.ClosePanel();
    EXPECT_FALSE(help.activeSelf());
    window.OpenPanel();
    EXPECT_TRUE(help.activeSelf());
}

}  // namespace
}  // namespace carpark
