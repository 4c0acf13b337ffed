// A player cannot ask for a second scene while one is loading: the two ways players once ran into
// a stale load replacing the scene they had just chosen.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_play.h"

namespace carpark {
namespace {

// In the course: "Garage", then Escape and the pause menu's "Retry" while the garage loads. The
// course being left takes no input, so the garage's load is the only request and it arrives.
TEST(LaterSceneRequest, TheSceneBeingLeftTakesNoSecondChoice) {
    PlayOptions o;
    o.scene = "MenuScene";
    std::string out =
        GamePlay("click Day_Scene\nwait 6\nclick Garage\nframes 2\nkey Escape\nframes 2\nclick Retry\nwait 4\n", o).out;
    EXPECT_GE(TimeOf(out, "runner no active, interactable button named \"Retry\""), 0) << out;
    EXPECT_GE(TimeOf(out, "scene Garage"), 0) << out;
    EXPECT_LT(TimeOf(out, "scene Day_Scene", 1), 0) << out;
    EXPECT_LT(TimeOf(out, "won't be loaded"), 0) << out;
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

}  // namespace
}  // namespace carpark
