/*
 * Steps an engine frame by frame to check when the pause menu accepts a pause, what a pause stops,
 * and how resume, retry, exit and a course choice undo it. The fixture's Drive builder creates the
 * camera, canvas objects and menu, and keeps raw pointers to them. A test loads the scene,
 * advances time and reads panel, listener and time scale. The pointers are null before the first
 * load and are replaced when the scene is built again, so none may be kept across a reload.
 */
#include "flow/pause_men.h"

#include <gtest/gtest.h>

#include "platform/media/audio_listener.h"
#include "platform/packages/course_selection.h"
#include "platform/store/settings_store.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

struct PauseMenTest : ::testing::Test {
    Engine engine;
    PauseMen* menu = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* overlay = nullptr;
    TextLabel* loadingText = nullptr;
    AudioListener* listener = nullptr;
    bool withOverlay = true;
    bool withPanel = true;
    CourseSelection* selection = nullptr;
    // Counts the builder's runs. A reload leaves the scene name at "Drive", so this number is what
    // proves that one took place.
    int driveBuilds = 0;

    // Registers the scenes without building them. The lambda runs at load time, so a test can
    // still change the two flags before it calls Load().
    PauseMenTest() {
        engine.scenes().Register("Drive", [this](SceneBuilder& s) {
            ++driveBuilds;
            listener = &s.Object("Camera").Add<AudioListener>();
            auto& canvas = s.Object("Canvas");
            overlay = &s.Object("StartFade", canvas).Inactive();
            panel = &s.Object("PauseMenu", canvas).Inactive();
            loadingText = &s.Object("LoadingText", canvas).Inactive().Add<TextLabel>();
            menu = &s.Object("PauseMen").Add<PauseMen>();
            // With a flag off the object still exists and its pointer stays valid; just the menu's
            // own field is left unset.
            if (withOverlay) menu->startFade = overlay;
            if (withPanel) menu->PauseMenu = panel;
            menu->LoadingText = loadingText;
            selection = &s.Object("CourseSelect", menu->object()).Add<CourseSelection>();  // finds it among its parents
        });
        engine.scenes().Register("Garage", [](SceneBuilder&) {});
    }

    // The frame after the request lets the menu start, which also begins its three-second delay.
    void Load() {
        engine.LoadScene("Drive");
        engine.Frame(kDt);
    }
    void Escape() {
        engine.input.PressKey(Key::Escape);
        engine.Frame(kDt);
    }
    // A pause is three effects at once, so all are checked together. It dereferences panel and
    // listener and needs Load() first.
    bool Paused() const { return panel->activeSelf() && !listener->enabled() && engine.time.timeScale == 0; }
};

TEST_F(PauseMenTest, EscapeIsRefusedDuringTheStartDelayThenPauses) {
    Load();
    EXPECT_TRUE(overlay->activeSelf());
    Escape();
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "Pause called before game is ready."), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine.time.timeScale, 1);

    // The delay began in the first frame: 3 s of scaled time end in frame 181.
    engine.RunFrames(178, kDt);
    // Load ran one frame, Escape one and RunFrames 178: 180 in all, one short of the end of the
    // delay.
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(menu->isStarted());
    engine.Frame(kDt);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Game Started - Pause Menu Ready"), 1);

    Escape();
    EXPECT_TRUE(Paused());
    Escape();  // Escape never resumes
    EXPECT_TRUE(Paused());
    // Still one warning, from the early press, so both later presses came when the menu was ready.
    EXPECT_EQ(engine.log.Count("Pause called before game is ready."), 1);

    menu->Resume();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(listener->enabled());
    EXPECT_EQ(engine.time.timeScale, 1);
    menu->Resume();  // while running: the same values again
    EXPECT_EQ(engine.time.timeScale, 1);
}

TEST_F(PauseMenTest, SceneLeftPausedStartsRunningAndTheDelayStillTakesThreeSeconds) {
    // A scale of 0 left by an earlier scene would stop the scaled delay for good, so the menu has
    // to set it back to 1 at its start.
    engine.time.timeScale = 0;
    Load();
    EXPECT_EQ(engine.time.timeScale, 1);
    engine.RunSeconds(2.9, kDt);
    EXPECT_FALSE(menu->isStarted());
    engine.RunSeconds(0.2, kDt);
    EXPECT_TRUE(menu->isStarted());
}

TEST_F(PauseMenTest, RetryWhilePausedReloadsRunningWithTheOverlayAgain) {
    Load();
    // 3.1 s is past the three-second delay; before that, Pause would be refused.
    engine.RunSeconds(3.1, kDt);
    menu->Pause();
    ASSERT_TRUE(Paused());
    menu->Retry();
    // Retry restores panel, sound and time during the call, while the old scene is still in place.
    EXPECT_EQ(loadingText->text, "Please Wait...");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(listener->enabled());
    EXPECT_EQ(engine.time.timeScale, 1);
    engine.Frame(kDt);
    // The frame built the scene again, so from here overlay and menu point to the new objects.
    EXPECT_EQ(driveBuilds, 2);
    EXPECT_EQ(engine.ActiveSceneName(), "Drive");
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(menu->isStarted());
    EXPECT_EQ(engine.time.timeScale, 1);
}

TEST_F(PauseMenTest, ExitShowsTheWaitTextAndLoadsTheGarage) {
    Load();
    engine.RunSeconds(3.1, kDt);
    menu->Pause();
    menu->Exit();
    // The label's object was built inactive, so Exit must switch it on as well as set its text.
    EXPECT_TRUE(loadingText->object().activeSelf());
    EXPECT_EQ(loadingText->text, "Please Wait...");
    EXPECT_EQ(engine.time.timeScale, 1);
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Garage");
}

TEST_F(PauseMenTest, MissingOverlayAndPanelAreReportedAndTheRestStillWorks) {
    // Both flags must change before Load, because the builder reads them.
    withOverlay = false;
    withPanel = false;
    Load();
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "StartFade not assigned!"), 1);
    engine.RunSeconds(3.1, kDt);
    ASSERT_TRUE(menu->isStarted());
    menu->Pause();
    EXPECT_EQ(engine.log.Count(LogLevel::Error, "PauseMenu is not assigned!"), 1);
    // The missing panel is logged as an error, yet Pause goes on to silence the listener and stop
    // time.
    EXPECT_FALSE(listener->enabled());
    EXPECT_EQ(engine.time.timeScale, 0);
    menu->Resume();
    EXPECT_EQ(engine.time.timeScale, 1);
}

TEST_F(PauseMenTest, SetTrueAndSetFalseSkipAnEmptyTarget) {
    Load();
    menu->SetTrue(panel);
    EXPECT_TRUE(panel->activeSelf());
    menu->SetFalse(panel);
    EXPECT_FALSE(panel->activeSelf());
    // Nothing is expected after these two calls; the test passes if they return without touching
    // the null target.
    menu->SetTrue(nullptr);
    menu->SetFalse(nullptr);
}

TEST_F(PauseMenTest, CourseChosenWhilePausedResumesThenReloadsTheCourse) {
    Load();
    engine.RunSeconds(3.1, kDt);
    menu->Pause();
    ASSERT_TRUE(Paused());
    // The selection sits below the menu's object and resumes through it. Panel, sound, time scale
    // and saved number are all settled when the call returns, and the reload follows in the next
    // frame.
    selection->SelectCourse(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(listener->enabled());
    EXPECT_EQ(engine.time.timeScale, 1);
    EXPECT_EQ(engine.prefs().GetInt("LevelID"), 2);
    engine.Frame(kDt);
    EXPECT_EQ(driveBuilds, 2);
}

}  // namespace
}  // namespace carpark
