// The game's scenes between them: the garage's load to the drive, the buttons that open a scene
// through the surviving loader, and an ear in every scene that makes a sound.
#include <gtest/gtest.h>

#include <string>

#include "flow/pause_men.h"
#include "flow/scene_loader.h"
#include "flow/scene_loader_with_flag.h"
#include "platform/media/audio_listener.h"
#include "platform/media/audio_source.h"
#include "platform/media/media_system.h"
#include "platform/media/video_player.h"
#include "tests/support/game_play.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

GamePlay PlayFrom(const std::string& scene, const std::string& script) {
    PlayOptions o;
    o.scene = scene;
    return GamePlay(script, o);
}

// Select begins a load that takes a while, and the old garage stays in place until it ends. The
// script presses the garage's other buttons in that gap, then waits for the drive; each check
// below looks for the trace that one of those presses would have left.
TEST(SceneFlow, OnceSelectStartsTheDriveTheGarageTakesNoChoiceAndTheSelectedCarIsDriven) {
    GamePlay run = PlayFrom("Garage", R"(
frames 2
click Select          # car 0, owned since the first run
frames 1
dump                  # 0: behind the loading panel
click Next            # would show the locked car 1
click Previous
click WatchAd
click MainMenu        # would load the menu through the loader
click Customize
frames 1
prefs
wait 2
dump
)");
    const std::string& out = run.out;
    SCOPED_TRACE(out);
    // The same dump command is titled by the scene it finds, so the first block is the garage and
    // the second the drive.
    auto garage = Blocks(out, " dump Garage");
    ASSERT_EQ(garage.size(), 1u);
    EXPECT_TRUE(Has(garage[0], "LoadingPanel tag=Untagged active"));
    auto prefs = Blocks(out, " prefs");
    ASSERT_EQ(prefs.size(), 1u);
    // Stepping through the cars would store CarID, so its absence shows that Next and Previous did
    // nothing; SelectedVehicle holds the choice that Select made.
    EXPECT_FALSE(Has(prefs[0], "CarID"));
    EXPECT_TRUE(Has(prefs[0], "\"SelectedVehicle\" int 0"));
    // An ad request with nothing to show would log this message.
    EXPECT_EQ(out.find("Rewarded ad not ready"), std::string::npos);
    EXPECT_EQ(out.find(" scene MainMenu"), std::string::npos);

    auto drive = Blocks(out, " dump Day_Scene");
    ASSERT_EQ(drive.size(), 1u);
    EXPECT_TRUE(Has(drive[0], "Hatchback tag=Player active"));
    // The blanks on both sides tie the match to a whole object name, so a longer name containing
    // Sedan does not count.
    EXPECT_FALSE(Has(drive[0], "  Sedan "));
}

TEST(SceneFlow, ButtonsOpenTheirSceneThroughTheLoaderWhicheverSceneTheRunStartsIn) {
    struct Case {
        const char* start;
        const char* button;
    };
    // In each pair the button carries the name of the scene it opens, so c.button serves both as
    // what to click and as where the run must end.
    for (Case c : {Case{"Garage", "MainMenu"}, Case{"Day_Scene", "Garage"}, Case{"MainMenu", "Day_Scene"},
                   Case{"MainMenu", "Scene_Morning"}}) {
        SCOPED_TRACE(c.start);
        // The dump comes one frame after the click, while the starting scene is still the active
        // one, and so catches its loading panel. The 3 s wait then covers the load.
        GamePlay run = PlayFrom(c.start, std::string("frames 2\nclick ") + c.button + "\nframes 1\ndump\nwait 3\n");
        SCOPED_TRACE(run.out);
        auto leaving = Blocks(run.out, std::string(" dump ") + c.start);
        ASSERT_EQ(leaving.size(), 1u);
        EXPECT_TRUE(Has(leaving[0], "LoadingPanel tag=Untagged active"));
        // The new scene may not arrive within the first second, so the loading screen stays up
        // long enough to be seen.
        EXPECT_GT(TimeOf(run.out, std::string(" scene ") + c.button), 1.0);
        EXPECT_EQ(run.engine.ActiveSceneName(), c.button);
        // The loader of the scene the run started in is the one left; the new scene's removed itself.
        EXPECT_EQ(run.engine.FindAll<SceneLoader>().size(), 1u);
        EXPECT_EQ(run.out.find(" warning "), std::string::npos);
    }
}

TEST(SceneFlow, AfterTheFirstChangeEachLoadShowsTheLeftScenesScreenAndTheSceneTakesNoMoreInput) {
    // Menu, garage, menu, course, garage: every leg but the first is taken by the loader that
    // came from an earlier scene.
    GamePlay run = PlayFrom("MainMenu",
                            "frames 2\nclick Garage\nwait 3\nclick MainMenu\nframes 2\ndump\nclick Next\nkey E\n"
                            "wait 3\nclick Day_Scene\nwait 6\nclick Garage\nframes 2\ndump\nwait 3\nprefs\n");
    SCOPED_TRACE(run.out);
    auto garage = Blocks(run.out, " dump Garage");
    auto course = Blocks(run.out, " dump Day_Scene");
    ASSERT_EQ(garage.size(), 1u);
    ASSERT_EQ(course.size(), 1u);
    EXPECT_TRUE(Has(garage[0], "LoadingPanel tag=Untagged active"));
    EXPECT_TRUE(Has(course[0], "LoadingPanel tag=Untagged active"));
    // The loading panel lies over the button, so the runner itself turns this click away. A key is
    // not stopped by a cover, which is why the money is checked separately below.
    EXPECT_NE(run.out.find("runner button \"Next\" is covered"), std::string::npos);
    // Printed at the very end, so it would show anything written during any of the legs.
    auto prefs = Block(run.out, " prefs", 0);
    EXPECT_FALSE(Has(prefs, "\"CarID\""));                   // no step of the garage being left
    EXPECT_FALSE(Has(prefs, "\"TotalMoney\" int 1001000"));  // nor its money hotkey
    EXPECT_EQ(run.engine.ActiveSceneName(), "Garage");
}

TEST(SceneFlow, ExactlyOneOptionSetShowsWhicheverWayTheSceneIsEntered) {
    struct Case {
        bool flagged, advanced;
    };
    // Four flag pairs in two scenes make eight fresh engines. The expected result follows advanced
    // alone, so disableFlag must make no difference.
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}})
        for (const char* scene : {"Garage", "Day_Scene"}) {
            SCOPED_TRACE(std::string(scene) + (c.flagged ? " flagged" : "") + (c.advanced ? " advanced" : ""));
            // Static flags, set before the scene is loaded so that its objects find them as they
            // start.
            SceneLoaderWithFlag::disableFlag = c.flagged;
            SceneLoaderWithFlag::advancedOptionsEnabled = c.advanced;
            Engine engine;
            RegisterGame(engine);
            engine.LoadScene(scene);
            engine.RunFrames(2, kDt);
            // Find gives null for an option set that is switched off, so two unequal answers mean
            // that exactly one of the two shows.
            EXPECT_NE(engine.Find("StandardOptions") != nullptr, engine.Find("AdvancedOptions") != nullptr);
            EXPECT_EQ(engine.Find("AdvancedOptions") != nullptr, c.advanced);
        }
    // Put back for the tests that follow in the same process.
    SceneLoaderWithFlag::disableFlag = false;
    SceneLoaderWithFlag::advancedOptionsEnabled = false;
}

TEST(SceneFlow, EveryScenePlayingSoundHasAnEar) {
    Engine engine;
    RegisterGame(engine);
    int withSound = 0;
    // The scenes come from the engine's own registry, so a newly registered scene is checked
    // without being added here.
    for (const auto& [name, entry] : engine.scenes().entries()) {
        SCOPED_TRACE(name);
        engine.LoadScene(name);
        engine.Frame(kDt);
        // Inactive sources count too, since a scene may switch them on later. A video counts when
        // its sound goes anywhere at all.
        bool sound = !engine.FindAll<AudioSource>(true).empty();
        for (VideoPlayer* v : engine.FindAll<VideoPlayer>(true))
            sound = sound || v->audioOutputMode != VideoAudioOutputMode::None;
        withSound += sound;
        if (sound) {
            EXPECT_TRUE(engine.System<MediaSystem>().Audible());
        }
    }
    // Keeps the test from passing with nothing checked: were no sound found in any scene, the
    // expectation above would never run.
    EXPECT_GE(withSound, 3);  // at least the intro, the garage and the drive
}

TEST(SceneFlow, PausingTheDriveSilencesItAndResumingBringsTheSoundBack) {
    Engine engine;
    RegisterGame(engine);
    engine.LoadScene("Day_Scene");
    engine.RunSeconds(3.1, kDt);
    auto& media = engine.System<MediaSystem>();
    auto* menu = engine.FindFirst<PauseMen>();
    ASSERT_NE(menu, nullptr);
    // The sound must be on before the pause, or the silence after it would prove nothing.
    ASSERT_TRUE(media.Audible());
    // Called on the component with no frame run between the call and the check, so the sound has
    // to stop and return within the calls themselves.
    menu->Pause();
    EXPECT_FALSE(media.Audible());
    menu->Resume();
    EXPECT_TRUE(media.Audible());
}

}  // namespace
}  // namespace carpark
