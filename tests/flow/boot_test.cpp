/*
 * Runs two start-up screens in an engine, frame by frame: a loader that drops the graphics quality
 * and moves on to the menu, and an intro whose video loops until its button is pressed. Both are
 * built in registered scene builders, which hand pointers to their objects back to the test. Those
 * pointers are read only after LoadScene and a first Frame, because the builder is what fills
 * them.
 */
#include <gtest/gtest.h>

#include "flow/auto_graphics_loader.h"
#include "flow/intro_loop_video_controller.h"
#include "platform/core/engine.h"
#include "platform/media/resources.h"
#include "platform/ui/pointer.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// The target scenes are registered empty, so a test sees only that they became active. Each
// activation is noted as name@frame.
struct BootTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> activated;
    void SetUp() override {
        engine.scenes().Register("MenuScene", [](SceneBuilder&) {});
        engine.scenes().Register("MainMenu", [](SceneBuilder&) {});
        engine.sceneActivated.AddListener(
            [this](const std::string& n) { activated.push_back(n + "@" + std::to_string(engine.time.frameCount)); });
    }
};

TEST_F(BootTest, GraphicsLoaderDropsQualityLogsOnceAndLoadsAfterTheDelay) {
    struct Case {
        float delay;
        bool withScreen;
        long long sceneFrame;  // the frame in which the menu becomes active
    };
    for (Case c : {Case{2, true, 122}, Case{0, false, 3}}) {
        // A new engine per case, since the expected frames are absolute counts from that engine's
        // start.
        Engine e;
        e.scenes().Register("MenuScene", [](SceneBuilder&) {});
        SceneObject* screen = nullptr;
        e.scenes().Register("Boot", [&](SceneBuilder& s) {
            auto& loader = s.Object("Loader").Add<AutoGraphicsLoader>();
            loader.delayBeforeLoad = c.delay;
            // Built inactive, so finding it active after one frame shows that the loader switched
            // it on.
            if (c.withScreen) loader.loadingScreen = screen = &s.Object("Screen").Inactive();
        });
        long long menuFrame = 0;
        // The frame stays 0 if the menu never becomes active. A second load within the 200 frames
        // below would overwrite it, so the comparison notices a repeat too.
        e.sceneActivated.AddListener([&](const std::string& n) {
            if (n == "MenuScene") menuFrame = e.time.frameCount;
        });
        e.LoadScene("Boot");
        e.Frame(kDt);
        EXPECT_EQ(e.quality.level, 0);
        EXPECT_TRUE(e.quality.lastChangeAppliedExpensive);
        if (screen) {
            EXPECT_TRUE(screen->activeSelf());
        }
        e.RunFrames(200, kDt);
        EXPECT_EQ(menuFrame, c.sceneFrame) << "delay " << c.delay;
        EXPECT_EQ(e.log.Count(LogLevel::Info, "Graphics quality set to LOW"), 1);
        EXPECT_EQ(e.log.Lines().size(), 1u);
    }
}

struct IntroTest : BootTest {
    VideoPlayer* player = nullptr;
    RawImage* image = nullptr;
    Button* button = nullptr;
    void SetUp() override {
        // The base registers MainMenu, where the start button leads.
        BootTest::SetUp();
        engine.System<Resources>().AddVideoClip("Videos/intro", MakeVideoClip("intro", 2.0));
        engine.scenes().Register("Intro", [this](SceneBuilder& s) {
            player = &s.Object("Video").Add<VideoPlayer>();
            player->clip = s.engine().System<Resources>().LoadVideoClip("Videos/intro");
            image = &s.Object("Image").Add<RawImage>();
            button = &s.Object("StartButton").Add<Button>();
            auto& intro = s.Object("Intro").Add<IntroLoopVideoController>();
            intro.videoPlayer = player;
            intro.rawImage = image;
            intro.startButton = button;
        });
        engine.LoadScene("Intro");
        engine.Frame(kDt);
    }
};

TEST_F(IntroTest, LoopsOnTheImageUntilStartIsPressed) {
    EXPECT_EQ(player->renderMode, VideoRenderMode::APIOnly);
    EXPECT_TRUE(player->isLooping);
    engine.RunSeconds(5, kDt);  // more than twice the clip
    EXPECT_TRUE(player->isPlaying());
    EXPECT_LT(player->time(), 2.0);
    EXPECT_NE(image->texture.get(), nullptr);
    EXPECT_EQ(image->texture.get(), player->texture());
    // Only Intro has become active: running past the clip's end loads nothing.
    EXPECT_EQ(activated.size(), 1u);

    ClickObject(button->object());
    // Playback stops within the click itself; the scene changes in the next frame.
    EXPECT_FALSE(player->isPlaying());
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
}

TEST_F(IntroTest, StartBeforePreparationLeavesTheImageEmpty) {
    ClickObject(button->object());  // still in the first frame: not prepared yet
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(image->texture.get(), nullptr);
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
}

}  // namespace
}  // namespace carpark
