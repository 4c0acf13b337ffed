/*
 * Drives the connection notice through its first check, its periodic checks and its refresh
 * button, with the network state overridden on the device. A check starts a fade of the panel
 * towards shown or hidden, and a newer check replaces a fade still running. RunningSequences tells
 * the two kinds of work apart: 1 is the periodic check alone, 2 means a fade runs beside it.
 */
#include "flow/internet_check_manager.h"

#include <gtest/gtest.h>

namespace carpark {
namespace {

constexpr float kDt = 0.125f;  // four frames make the default half second exactly
using R = NetworkReachability;

struct InternetCheckTest : ::testing::Test {
    Engine engine;
    SceneObject& panel = engine.CreateObject("NoInternetPanel");
    Button& refresh = engine.CreateObject("Refresh").Add<Button>();
    InternetCheckManager* manager = nullptr;

    // The network state and the references must be set before the frame, because the first check
    // happens in it.
    void Begin(R reach, float fadeDuration = 0.5f) {
        engine.device.OverrideReachability(reach);
        manager = &engine.CreateObject("InternetCheckManager").Add<InternetCheckManager>();
        manager->noInternetPanel = panel;
        manager->refreshButton = refresh;
        manager->fadeDuration = fadeDuration;
        engine.Frame(kDt);
    }
    // The fixture gives the panel no CanvasGroup, so call this only after Begin, when the manager
    // has started.
    float Alpha() const { return panel.Get<CanvasGroup>()->alpha; }
    void Refresh() { refresh.Click(); }
};

TEST_F(InternetCheckTest, NoNetworkShowsTheNoticeInTheFirstFrameAndRefreshHidesIt) {
    Begin(R::NotReachable);
    EXPECT_TRUE(panel.activeSelf());
    // The fade takes its first step in the frame of the check: 0.125 s of 0.5 s gives 0.25.
    EXPECT_EQ(Alpha(), 0.25f);
    engine.RunFrames(4, kDt);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_EQ(manager->RunningSequences(), 1);  // the fade has ended

    engine.device.OverrideReachability(R::ReachableViaLocalAreaNetwork);
    Refresh();
    EXPECT_EQ(Alpha(), 0.75f);
    // The click already took the first step, so these three bring alpha from 0.75 to 0. The panel
    // is switched off one frame later.
    engine.RunFrames(3, kDt);
    EXPECT_TRUE(panel.activeSelf());
    engine.Frame(kDt);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(InternetCheckTest, ChecksEveryFiveSecondsOfScaledTime) {
    Begin(R::ReachableViaCarrierDataNetwork);  // carrier counts as reachable
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(Alpha(), 0);
    engine.device.OverrideReachability(R::NotReachable);
    engine.RunFrames(39, kDt);  // 4.875 s after the first check
    EXPECT_FALSE(panel.activeSelf());
    engine.Frame(kDt);
    EXPECT_TRUE(panel.activeSelf());

    // Paused: no periodic check, no fade; a refresh starts a fade that waits for time to run.
    engine.RunFrames(4, kDt);
    engine.device.OverrideReachability(R::ReachableViaLocalAreaNetwork);
    engine.time.timeScale = 0;
    // 12.5 s of real frames, more than two check periods, yet none falls due.
    engine.RunFrames(100, kDt);
    EXPECT_TRUE(panel.activeSelf());
    Refresh();
    engine.RunFrames(10, kDt);
    EXPECT_EQ(Alpha(), 1);
    engine.time.timeScale = 1;
    // The click's own step had no time to use while paused, so the fade needs four frames here,
    // not three, to reach 0.
    engine.RunFrames(4, kDt);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_TRUE(panel.activeSelf());
    engine.Frame(kDt);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(InternetCheckTest, ARefreshWithTheNoticeHiddenLeavesItHidden) {
    Begin(R::ReachableViaLocalAreaNetwork);
    engine.RunFrames(4, kDt);  // the first check's fade has ended
    EXPECT_EQ(manager->RunningSequences(), 1);
    Refresh();
    EXPECT_EQ(manager->RunningSequences(), 2);  // the periodic check and a fade from 0 to 0
    EXPECT_FALSE(panel.activeSelf());
    engine.RunFrames(4, kDt);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(manager->RunningSequences(), 1);
}

TEST_F(InternetCheckTest, ARefreshDuringAFadeOutEndsWithTheNoticeShownWhileOffline) {
    Begin(R::NotReachable);
    engine.RunFrames(4, kDt);
    engine.device.OverrideReachability(R::ReachableViaLocalAreaNetwork);
    Refresh();  // fading out
    engine.Frame(kDt);
    engine.device.OverrideReachability(R::NotReachable);
    Refresh();                                  // the newer check wins, though the fade-out would end first
    EXPECT_EQ(manager->RunningSequences(), 2);  // the periodic check and the fade-in alone
    // One second outlasts either fade, so a fade-out still running would have hidden the panel by
    // now.
    engine.RunFrames(8, kDt);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(Alpha(), 1);
}

TEST_F(InternetCheckTest, AZeroDurationJumpsInTheFrameOfTheCheck) {
    Begin(R::NotReachable, 0);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(Alpha(), 1);
    engine.device.OverrideReachability(R::ReachableViaLocalAreaNetwork);
    // No frame follows the click: the panel must be gone when the call returns.
    Refresh();
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(InternetCheckTest, WithoutAPanelTheChecksRunAndShowNothing) {
    engine.device.OverrideReachability(R::NotReachable);
    auto& m = engine.CreateObject("M").Add<InternetCheckManager>();
    engine.Frame(kDt);
    // 12.5 s cover the checks at 5 and 10 s. Without a panel none starts a fade, so the count
    // stays 1.
    engine.RunFrames(100, kDt);
    EXPECT_EQ(m.RunningSequences(), 1);
    m.CheckInternetManually();
    EXPECT_EQ(m.RunningSequences(), 1);
    EXPECT_TRUE(engine.log.Lines().empty());
}

}  // namespace
}  // namespace carpark
