/*
 * Checks which of two buttons a start panel offers, judged by a saved number, and how the panel
 * and buttons fade. The fixture creates the objects, Begin attaches and starts the manager, and
 * each frame then moves the running fades by one step of alpha. A fade runs as a sequence that
 * outlasts its last visible step by one frame, so tests check alpha, active state and the number
 * of running sequences separately. The saved number must be set before the first frame, when the
 * manager reads it.
 */
#include "flow/start_panel_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/store/settings_store.h"

namespace carpark {
namespace {

// One frame is a quarter of the default fade, 0.125 / 0.5. Such alphas are exact in binary, so
// tests can compare them with EXPECT_EQ.
constexpr float kDt = 0.125f;  // four frames make the default half second exactly

struct StartPanelTest : ::testing::Test {
    Engine engine;
    // Members are initialised in order: the engine must come before these references, and the
    // canvas before its children.
    SceneObject& canvas = engine.CreateObject("Canvas");
    SceneObject& panel = engine.CreateObject("StartPanel", &canvas);
    SceneObject& start = engine.CreateObject("Start", &canvas);
    SceneObject& guest = engine.CreateObject("GuestLogin", &canvas);
    StartPanelManager* manager = nullptr;

    // The fields are filled in before the frame, because the manager starts during it and takes
    // the first fade step.
    void Begin(float fadeDuration = 0.5f) {
        manager = &engine.CreateObject("StartPanelManager").Add<StartPanelManager>();
        manager->startPanel = panel;
        manager->startButton = start;
        manager->guestLoginButton = guest;
        manager->fadeDuration = fadeDuration;
        engine.Frame(kDt);
    }
    // Dereferences the group unchecked. The objects are created without one, so a manager that
    // knows the object must have started first.
    static float Alpha(SceneObject& o) { return o.Get<CanvasGroup>()->alpha; }
};

TEST_F(StartPanelTest, OnlyExactlyOneMarksAReturningPlayer) {
    struct Case {
        std::optional<int> saved;
        bool returning;
    } cases[] = {{std::nullopt, false}, {0, false}, {2, false}, {-1, false}, {1, true}};
    for (const Case& c : cases) {
        // -99 just labels the case without a saved number in failure messages; it is never stored.
        SCOPED_TRACE(c.saved.value_or(-99));
        // Hides the fixture's engine, so that a number saved in one case cannot reach the next.
        Engine engine;
        if (c.saved) engine.prefs().SetInt("GuestLoggedIn", *c.saved);
        SceneObject& startButton = engine.CreateObject("Start");
        SceneObject& guestButton = engine.CreateObject("GuestLogin");
        auto& m = engine.CreateObject("M").Add<StartPanelManager>();
        m.startButton = startButton;
        m.guestLoginButton = guestButton;
        engine.Frame(kDt);
        EXPECT_EQ(startButton.activeSelf(), c.returning);
        EXPECT_EQ(guestButton.activeSelf(), !c.returning);
        EXPECT_EQ((c.returning ? startButton : guestButton).Get<CanvasGroup>()->alpha, 0.25f);  // fading in
    }
}

TEST_F(StartPanelTest, GuestEntryIsSavedAndCrossFadesIntoTheStartButton) {
    SettingsStore& prefs = engine.prefs();
    Begin();
    EXPECT_TRUE(guest.activeSelf());
    EXPECT_FALSE(start.activeSelf());
    EXPECT_EQ(Alpha(panel), 0);  // the panel's own group stays transparent
    engine.RunFrames(3, kDt);
    // Begin's frame and these three make four steps of 0.25.
    EXPECT_EQ(Alpha(guest), 1);

    manager->OnGuestLogin();
    EXPECT_EQ(prefs.GetInt("GuestLoggedIn"), 1);
    EXPECT_TRUE(start.activeSelf());
    EXPECT_EQ(Alpha(guest), 0.75f);  // both fades take their first step at once
    EXPECT_EQ(Alpha(start), 0.25f);
    engine.RunFrames(3, kDt);
    // The fourth step has brought its alpha to 0, but the object is switched off one frame later,
    // when the sequence ends.
    EXPECT_TRUE(guest.activeSelf());
    EXPECT_EQ(Alpha(start), 1);
    engine.Frame(kDt);  // half a second after the press
    EXPECT_FALSE(guest.activeSelf());
    EXPECT_EQ(Alpha(guest), 0);
    EXPECT_TRUE(start.activeSelf());
    EXPECT_EQ(Alpha(start), 1);
    EXPECT_EQ(Alpha(panel), 0);
}

TEST_F(StartPanelTest, ASecondPressDuringTheFadeEndsTheSame) {
    Begin();
    manager->OnGuestLogin();
    engine.Frame(kDt);
    // The second press comes while the first fade is halfway, so two sets of fades may overlap.
    // Eight frames are enough for both to finish.
    manager->OnGuestLogin();
    engine.RunFrames(8, kDt);
    EXPECT_FALSE(guest.activeSelf());
    EXPECT_TRUE(start.activeSelf());
    EXPECT_EQ(Alpha(start), 1);
    EXPECT_EQ(manager->RunningSequences(), 0);
}

TEST_F(StartPanelTest, StartFadesThePanelOutFromFullOpacity) {
    engine.prefs().SetInt("GuestLoggedIn", 1);
    Begin();
    EXPECT_FALSE(guest.activeSelf());
    manager->OnStartGame();
    EXPECT_EQ(Alpha(panel), 0.75f);  // from 1, although it showed 0
    engine.RunFrames(3, kDt);
    // After 0.75 come 0.5, 0.25 and 0: fully transparent, yet still active until the next frame.
    EXPECT_TRUE(panel.activeSelf());
    engine.Frame(kDt);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(Alpha(panel), 0);
}

TEST_F(StartPanelTest, FadesFollowTheFrameTimeAndAZeroDurationJumps) {
    // Frames of 0.2 s: 0.4, 0.8, 1.0, then the final alpha.
    manager = &engine.CreateObject("M").Add<StartPanelManager>();
    manager->startButton = start;
    manager->guestLoginButton = guest;
    engine.Frame(0.2f);
    EXPECT_NEAR(Alpha(guest), 0.4f, 1e-6);
    engine.Frame(0.2f);
    EXPECT_NEAR(Alpha(guest), 0.8f, 1e-6);
    // 0.2 / 0.5 is 0.4 a frame, so the third step would reach 1.2 and is held at 1.
    engine.Frame(0.2f);
    EXPECT_EQ(Alpha(guest), 1);
    EXPECT_EQ(manager->RunningSequences(), 1);
    engine.Frame(0.2f);
    EXPECT_EQ(manager->RunningSequences(), 0);

    Engine other;
    SceneObject& button = other.CreateObject("GuestLogin");
    auto& m = other.CreateObject("M").Add<StartPanelManager>();
    m.startButton = other.CreateObject("Start");
    m.guestLoginButton = button;
    // The duration is a divisor in the fade's step, so zero needs its own path: the alpha is final
    // within the first frame.
    m.fadeDuration = 0;
    other.Frame(kDt);
    EXPECT_EQ(button.Get<CanvasGroup>()->alpha, 1);
    m.OnGuestLogin();
    // No frame runs after the press, so the jump and the switching off both happen inside the
    // call.
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(StartPanelTest, ATimeScaleOfZeroHoldsTheFades) {
    Begin();
    engine.time.timeScale = 0;
    engine.RunFrames(10, kDt);
    // The one step comes from Begin's frame, before the scale was set to 0; ten frames without
    // scaled time add nothing.
    EXPECT_EQ(Alpha(guest), 0.25f);
    engine.time.timeScale = 1;
    engine.RunFrames(4, kDt);
    EXPECT_EQ(Alpha(guest), 1);
}

TEST_F(StartPanelTest, AbsentObjectsGiveNoGroupAndNoFade) {
    engine.prefs().SetInt("GuestLoggedIn", 1);
    manager = &engine.CreateObject("M").Add<StartPanelManager>();
    manager->guestLoginButton = guest;  // what a returning player's start needs
    engine.Frame(kDt);
    manager->OnStartGame();
    manager->OnGuestLogin();
    engine.RunFrames(5, kDt);
    EXPECT_EQ(manager->RunningSequences(), 0);
    EXPECT_FALSE(guest.activeSelf());
    // Missing objects are passed over silently, so not even a warning may appear.
    EXPECT_TRUE(engine.log.Lines().empty());
}

}  // namespace
}  // namespace carpark
