/*
 * Checks the ways a scene change is presented and delayed: a minimum hold, a video, a timed panel,
 * options carried into the next scene, and a plain menu. Each test registers small scenes whose
 * builders hand out pointers through captured variables, starts "Menu", triggers a load and steps
 * frames. The fixture records when the target scene becomes active, so that tests can compare
 * arrival with the press. Two static flags outlive each engine, so they are reset before every
 * test.
 */
#include <gtest/gtest.h>

#include "flow/loading_panel_controller.h"
#include "flow/loading_screen_with_video.h"
#include "flow/main_menu.h"
#include "flow/scene_handler.h"
#include "flow/scene_loader.h"
#include "flow/scene_loader_with_flag.h"
#include "platform/core/engine.h"
#include "platform/media/resources.h"
#include "platform/ui/pointer.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

struct LoadingTest : ::testing::Test {
    Engine engine;
    // Also set when "Garage" becomes active. The -1 remains if neither arrives, which makes the
    // difference to the press negative and fails the lower bounds.
    double arrived = -1;  // unscaled time at which "Next" became active

    void SetUp() override {
        // Static members keep their values from one test to the next, and the order of tests must
        // not matter.
        SceneLoaderWithFlag::disableFlag = false;
        SceneLoaderWithFlag::advancedOptionsEnabled = false;
        engine.sceneActivated.AddListener([this](const std::string& n) {
            if (n == "Next" || n == "Garage") arrived = engine.time.unscaledTime;
        });
    }
    // The single frame lets the scene be built and its components start, so the captured pointers
    // can be used on return.
    void Start(const std::string& scene) {
        engine.LoadScene(scene);
        engine.Frame(kDt);
    }
};

TEST_F(LoadingTest, SceneLoaderHoldsOneSecondAfterTheLoadIsReady) {
    SceneObject* screen = nullptr;
    engine.scenes().Register("Menu", [&](SceneBuilder& s) {
        screen = &s.Object("Screen").Inactive();
        s.Object("Loader").Add<SceneLoader>().loadingScreen = screen;
        s.Object("Garage").Add<Button>();
    });
    // With a load of one frame, nearly the whole delay measured below is the loader's own second.
    engine.scenes().Register(
        "Garage", [](SceneBuilder&) {}, 1);  // ready on its first frame
    Start("Menu");
    Button* garage = engine.Find("Garage")->Get<Button>();
    double clicked = engine.time.unscaledTime;
    // The scene name is given nowhere else: it comes from the button's object, which is called
    // "Garage" like the scene.
    SceneLoader::instance->AssignAndLoadScene(*garage);
    EXPECT_TRUE(screen->activeSelf());
    engine.RunSeconds(3, kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Garage");
    EXPECT_GE(arrived - clicked, 1.0);
    // The extra tenth of a second leaves room for the few frames around the hold.
    EXPECT_LT(arrived - clicked, 1.1);
}

TEST_F(LoadingTest, OnlyTheFirstLoaderSurvivesAndASecondLoadIsRefused) {
    // Both scenes bring a loader of their own, so each arrival creates a duplicate beside the
    // surviving one.
    auto menu = [](SceneBuilder& s) { s.Object("Loader").Add<SceneLoader>(); };
    engine.scenes().Register("Menu", menu);
    // Ten frames of loading keep the first request unfinished while the second one is made.
    engine.scenes().Register("Next", menu, 10);
    Start("Menu");
    Ref<SceneLoader> first = SceneLoader::instance;
    first->LoadScene("Next");
    first->LoadScene("Menu");
    EXPECT_EQ(engine.log.Lines().back().level, LogLevel::Warning);
    engine.RunSeconds(3, kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Next");
    // A Ref tests false once its object is gone, so this shows that the first loader outlived its
    // scene.
    EXPECT_TRUE(first);
    EXPECT_EQ(SceneLoader::instance, first);
    EXPECT_EQ(engine.FindAll<SceneLoader>().size(), 1u);
    first->LoadScene("Menu");  // free again once the load has finished
    engine.RunSeconds(3, kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
}

struct VideoLoadTest : LoadingTest {
    LoadingScreenWithVideo* loader = nullptr;
    Slider* bar = nullptr;
    SceneObject* panel = nullptr;
    std::vector<float> barValues;

    // Registers the clips and both scenes, then starts the menu. The load of "Next" takes
    // loadFrames frames, and withPlayer false leaves the loader's player unset.
    void Build(std::vector<std::string> clips, int loadFrames, bool withPlayer = true) {
        // The loader is given bare names such as "long", while the resources are stored below
        // "Videos/".
        engine.System<Resources>().AddVideoClip("Videos/long", MakeVideoClip("long", 8.0));
        engine.System<Resources>().AddVideoClip("Videos/short", MakeVideoClip("short", 0.5));
        auto stuck = MakeVideoClip("stuck", 1.0);
        // Such a clip never becomes ready to play, which is the case the loader must give up on.
        stuck->neverPrepares = true;
        engine.System<Resources>().AddVideoClip("Videos/stuck", stuck);
        engine.scenes().Register(
            "Next", [](SceneBuilder&) {}, loadFrames);
        // The builder runs after registration, so the parameters are captured by copy; a reference
        // to them would dangle once Build returns.
        engine.scenes().Register("Menu", [=, this](SceneBuilder& s) {
            loader = &s.Object("VideoLoader").Add<LoadingScreenWithVideo>();
            loader->sceneNameToLoad = "Next";
            loader->videoClips = clips;
            panel = &s.Object("Panel");
            loader->loadingPanel = panel;
            bar = &s.Object("Bar").Add<Slider>();
            // Records each value the bar reports, so tests can check the steps and also that they
            // stop.
            bar->onValueChanged.AddListener([this](float v) { barValues.push_back(v); });
            loader->loadingBar = bar;
            if (withPlayer) loader->videoPlayer = s.Object("Player").Add<VideoPlayer>();
        });
        Start("Menu");
        // The panel was built active, so the loader must have hidden it when it started.
        EXPECT_FALSE(panel->activeSelf());
    }
};

TEST_F(VideoLoadTest, ALongVideoHoldsTheSceneUntilItEnds) {
    Build({"long"}, 120);  // the load is ready after 2 s
    loader->StartSceneLoad();
    loader->StartSceneLoad();  // a second press changes nothing
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Loading video: long"), 1);
    double started = 0;
    while (!loader->videoPlayer->isPlaying()) engine.Frame(kDt);
    // Preparing the clip takes time of its own, so the eight seconds are measured from the start
    // of playback and not from the press.
    started = engine.time.unscaledTime;
    engine.RunSeconds(3, kDt);
    ASSERT_FALSE(barValues.empty());
    // The load was ready after 2 s, but the bar stays just short of full. In equal steps over 120
    // frames the last value before that is 119/120, about 0.99.
    EXPECT_LT(barValues.back(), 1.0f);
    EXPECT_GT(barValues.back(), 0.95f);
    size_t writes = barValues.size();
    // Together with the 3 s before, this passes the end of the eight-second clip.
    engine.RunSeconds(6, kDt);
    EXPECT_EQ(barValues.size(), writes);  // stands still once the load is ready
    EXPECT_EQ(engine.ActiveSceneName(), "Next");
    EXPECT_NEAR(arrived - started, 8.0, 0.1);
}

TEST_F(VideoLoadTest, AShortVideoLetsTheSceneInWhenTheLoadIsReady) {
    Build({"short"}, 120);
    loader->StartSceneLoad();
    double pressed = engine.time.unscaledTime;
    engine.RunSeconds(4, kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Next");
    // The clip lasts half a second, so the 120-frame load of 2 s decides the arrival. The
    // tolerance covers the frames around it.
    EXPECT_NEAR(arrived - pressed, 2.0, 0.15);
}

struct NoVideoCase {
    const char* name;
    std::vector<std::string> clips;
    bool withPlayer;
    double latest;  // seconds after the press by which the scene must be in
};

// GoogleTest finds this overload by argument type and prints the case's name in messages instead
// of the struct's bytes.
void PrintTo(const NoVideoCase& c, std::ostream* os) { *os << c.name; }

struct NoVideoTest : VideoLoadTest, ::testing::WithParamInterface<NoVideoCase> {};

TEST_P(NoVideoTest, TheLoadGoesOnAfterAWarning) {
    const NoVideoCase& c = GetParam();
    // Sixty frames are a load of one second, which fits into the shortest limit of 1.5 s.
    Build(c.clips, 60, c.withPlayer);
    loader->StartSceneLoad();
    double pressed = engine.time.unscaledTime;
    engine.RunSeconds(c.latest, kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "Video not found or VideoPlayer missing."), 1);
    EXPECT_EQ(engine.ActiveSceneName(), "Next");
    // With a limit of 11.5 the arrival must come more than 9.5 s after the press, so the wait for
    // the stuck clip really happened. With 1.5 the bound is -0.5, which merely rules out the -1 of
    // a scene that never came.
    EXPECT_GT(arrived - pressed, c.latest - 2.0);
    // The bar must move even where no video plays.
    EXPECT_FALSE(barValues.empty());
}

// A missing clip, no player, an empty clip list, and a clip that never prepares (given up after 10 s).
INSTANTIATE_TEST_SUITE_P(Cases, NoVideoTest,
                         ::testing::Values(NoVideoCase{"MissingClip", {"missing"}, true, 1.5},
                                           NoVideoCase{"NoPlayer", {"long"}, false, 1.5},
                                           NoVideoCase{"NoClips", {}, true, 1.5},
                                           NoVideoCase{"NeverPrepares", {"stuck"}, true, 11.5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(VideoLoadTest, BarShowsProgressOverNinetyPercent) {
    // The bar divides by 0.9, so 0.225 shows as 0.25, 0.45 as 0.5 and 0.675 as 0.75.
    Build({"missing"}, 4);  // progress 0.225, 0.45, 0.675, 0.9
    loader->StartSceneLoad();
    engine.RunFrames(6, kDt);
    // An assertion that ends the test here, because the lines below index the first three values.
    ASSERT_GE(barValues.size(), 3u);
    EXPECT_FLOAT_EQ(barValues[0], 0.25f);
    EXPECT_FLOAT_EQ(barValues[1], 0.5f);
    EXPECT_FLOAT_EQ(barValues[2], 0.75f);
}

TEST_F(LoadingTest, LoadingPanelShowsForThreeScaledSeconds) {
    LoadingPanelController* c = nullptr;
    engine.scenes().Register("Menu", [&](SceneBuilder& s) {
        c = &s.Object("Controller").Add<LoadingPanelController>();
        c->playButton = s.Object("Play").Add<Button>();
        c->loadingPanel = s.Object("Panel");
    });
    Start("Menu");
    EXPECT_FALSE(c->loadingPanel->activeSelf());
    c->playButton->Click();
    EXPECT_TRUE(c->loadingPanel->activeSelf());
    // Five seconds of frames pass while scaled time stands still, so the panel's three seconds
    // must not advance.
    engine.time.timeScale = 0;
    engine.RunSeconds(5, kDt);
    EXPECT_TRUE(c->loadingPanel->activeSelf());
    engine.time.timeScale = 1;
    engine.RunSeconds(2.9, kDt);
    EXPECT_TRUE(c->loadingPanel->activeSelf());
    // 2.9 s and then 0.2 s of running time lie on either side of the three-second limit.
    engine.RunSeconds(0.2, kDt);
    EXPECT_FALSE(c->loadingPanel->activeSelf());
}

TEST_F(LoadingTest, APanelControllerWithoutItsFieldsSaysSoAndDoesNothing) {
    LoadingPanelController* c = nullptr;
    // The panel field stays unset, so the start has to report it and a later call has to cope with
    // the null.
    engine.scenes().Register("Menu", [&](SceneBuilder& s) {
        c = &s.Object("Controller").Add<LoadingPanelController>();
        c->playButton = s.Object("Play").Add<Button>();
    });
    Start("Menu");
    EXPECT_TRUE(engine.log.Contains("LoadingPanelController needs its play button and its loading panel."));
    c->ShowLoadingPanel();
    // Runs beyond the three seconds at which a shown panel would be hidden, so a late access to
    // the missing panel would surface here.
    engine.RunSeconds(4, kDt);
}

TEST_F(LoadingTest, AdvancedOptionsCrossIntoTheNextScene) {
    SceneLoaderWithFlag* flagged = nullptr;
    engine.scenes().Register("Menu", [&](SceneBuilder& s) {
        flagged = &s.Object("Flagged").Add<SceneLoaderWithFlag>();
        flagged->advancedOptionToggle = s.Object("Toggle").Add<Toggle>();
        flagged->advancedOptionsPanel = s.Object("Panel");
        flagged->loadSceneButton = s.Object("AdvancedPlay").Add<Button>();
        flagged->sceneNameToLoad = "Next";
    });
    engine.scenes().Register("Next", [&](SceneBuilder& s) {
        auto& h = s.Object("Handler").Add<SceneHandler>();
        // The null entry must be skipped without stopping the rest of the list.
        h.objectsToDisable = {s.Object("Off"), nullptr};
        h.objectsToEnable = {s.Object("On").Inactive()};
        h.advancedOptionObject = s.Object("Advanced").Inactive();
    });
    // Looks objects up by name, since the scene changes during the test. It also returns false
    // when no object has the name, so a false result alone does not prove that the object exists.
    auto all = [&](const char* name) {
        for (auto& o : engine.objects())
            if (o->name() == name) return o->activeSelf();
        return false;
    };
    Start("Menu");
    // Built active, so it was hidden at the start to match the toggle, which is off.
    EXPECT_FALSE(all("Panel"));
    flagged->advancedOptionToggle->SetIsOn(true);
    EXPECT_TRUE(all("Panel"));
    flagged->loadSceneButton->Click();
    engine.RunFrames(2, kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Next");
    EXPECT_FALSE(all("Off"));
    EXPECT_TRUE(all("On"));
    EXPECT_TRUE(all("Advanced"));
    // The handler clears this flag after use, so the lists apply to one arrival. The advanced
    // choice is a separate flag and is kept.
    EXPECT_FALSE(SceneLoaderWithFlag::disableFlag);

    engine.LoadScene("Next");  // a plain entry: the lists stay as built, the choice still shows
    engine.RunFrames(2, kDt);
    EXPECT_TRUE(all("Off"));
    EXPECT_FALSE(all("On"));
    EXPECT_TRUE(all("Advanced"));
}

TEST_F(LoadingTest, FlaggedLoadWithoutAToggleKeepsThePreviousChoice) {
    engine.scenes().Register(
        "Menu", [&](SceneBuilder& s) { s.Object("Flagged").Add<SceneLoaderWithFlag>().sceneNameToLoad = "Menu"; });
    Start("Menu");
    engine.FindFirst<SceneLoaderWithFlag>()->LoadSceneWithFlag();
    // No frame has run since the call, so both flags are read before the requested load can bring
    // in a scene.
    EXPECT_TRUE(SceneLoaderWithFlag::disableFlag);
    // With no toggle to read, the value set in SetUp is left alone.
    EXPECT_FALSE(SceneLoaderWithFlag::advancedOptionsEnabled);
}

TEST_F(LoadingTest, MainMenuShowsLoadingThenLoadsAndQuits) {
    engine.scenes().Register("Garage", [](SceneBuilder&) {});
    MainMenu* menu = nullptr;
    engine.scenes().Register("Menu", [&](SceneBuilder& s) {
        menu = &s.Object("Menu").Add<MainMenu>();
        menu->Loading = s.Object("Loading").Inactive();
    });
    Start("Menu");
    menu->LoadLevel("Garage");
    EXPECT_TRUE(menu->Loading->activeSelf());
    menu->Exit();
    // Quitting is just recorded as a request here. The engine keeps running, and the load asked
    // for earlier still completes in the next frame.
    EXPECT_TRUE(engine.device.quitRequested);
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Garage");
}

}  // namespace
}  // namespace carpark
