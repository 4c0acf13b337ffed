// The runner sees the interface as a player does: rectangles in the dump, and clicks that land
// only where a finger could.
#include <gtest/gtest.h>

#include "tests/support/game_play.h"

namespace carpark {
namespace {

std::string RunGarage(const std::string& script) {
    PlayOptions o;
    o.scene = "Garage";
    return GamePlay(script, o).out;
}

TEST(RunnerLayout, DumpShowsWindowRectanglesFromTheTopLeft) {
    std::string out = RunGarage("frames 1\ndump\n");
    EXPECT_NE(out.find("  Canvas tag=Untagged active pos=(0.00,0.00,0.00) rect=(0,0,1280,720)\n"), std::string::npos)
        << out;
    // The buttons along the bottom, the wallet top right.
    EXPECT_NE(out.find("      Select tag=Untagged active pos=(0.00,0.00,0.00) widget=button interactable=1 "
                       "rect=(520,636,240,64)\n"),
              std::string::npos);
    EXPECT_NE(out.find(" text=\"0 $\" rect=(1000,20,260,56)\n"), std::string::npos);
    // Objects outside the interface have no rectangle.
    auto floor = out.find("  Floor tag=");
    ASSERT_NE(floor, std::string::npos);
    EXPECT_EQ(out.substr(floor, out.find('\n', floor) - floor).find("rect="), std::string::npos);
}

TEST(RunnerLayout, TheLoadingPanelBlocksTheGaragesButtonsOnceShown) {
    std::string out = RunGarage("frames 1\nclick Select\nframes 1\nclick Next\nframes 1\ndump\nprefs\n");
    EXPECT_NE(out.find("    LoadingPanel tag=Untagged active"), std::string::npos) << out;
    EXPECT_NE(out.find("runner button \"Next\" is covered or off screen where a player would click it"),
              std::string::npos)
        << out;
    // The refused click changed nothing: car 0 is still the one on show.
    auto last = out.rfind(" prefs\n");
    EXPECT_EQ(out.find("  CarID int 1\n", last), std::string::npos) << out.substr(last);
}

}  // namespace
}  // namespace carpark
