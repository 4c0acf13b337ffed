// A later scene request wins over a load still in flight: the two ways players ran into a stale
// load replacing the scene they had just chosen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/app/game_play.h"

namespace carpark {
namespace {

struct Case {
    const char* name;
    const char* script;
    const char* finalScene;
    int arrivals;  // how often the final scene is entered
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class LaterSceneRequest : public ::testing::TestWithParam<Case> {};

TEST_P(LaterSceneRequest, DropsTheEarlierLoadWithOneWarning) {
    const Case& c = GetParam();
    PlayOptions o;
    o.scene = "MenuScene";
    std::string out = GamePlay(c.script, o).out;
    const std::string dropped = "warning Scene 'Garage' won't be loaded: '" + std::string(c.finalScene) +
                                "' was loaded after it was requested.";
    EXPECT_GE(TimeOf(out, dropped), 0) << out;
    EXPECT_LT(TimeOf(out, dropped, 1), 0) << out;
    EXPECT_LT(TimeOf(out, "scene Garage"), 0) << out;
    const std::string arrived = "scene " + std::string(c.finalScene);
    EXPECT_GE(TimeOf(out, arrived, c.arrivals - 1), 0) << out;
    EXPECT_LT(TimeOf(out, arrived, c.arrivals), 0) << out;
}

// The menu's "Garage" is held by the loader for a second; its loading panel covers the menu, so the
// player can no longer reach "AdvancedPlay" to ask for a second scene (the engine-level case of two
// requests is covered by the engine's own tests).
TEST(LaterSceneRequest, TheMenuLoadingPanelTakesTheSecondChoiceAway) {
    PlayOptions o;
    o.scene = "MenuScene";
    std::string out = GamePlay("wait 0.5\nclick Garage\nframes 3\nclick AdvancedPlay\nwait 4\n", o).out;
    EXPECT_GE(TimeOf(out, "runner button \"AdvancedPlay\" is covered"), 0) << out;
    EXPECT_GE(TimeOf(out, "scene Garage"), 0) << out;
    EXPECT_LT(TimeOf(out, "scene Day_Scene"), 0) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaterSceneRequest,
    ::testing::Values(
        // In the course: "Garage", then the pause menu's "Retry" reloads the course.
        Case{"CourseGarageThenRetry",
             "click Day_Scene\nwait 6\nclick Garage\nframes 2\nkey Escape\nframes 2\nclick Retry\nwait 4\n", "Day_Scene", 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace carpark
