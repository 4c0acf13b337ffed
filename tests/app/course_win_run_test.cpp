// A course played to its end through the headless runner: parked in the spot and won, on to the
// next course; failed by four contacts and tried again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_play.h"

namespace carpark {
namespace {

struct CourseEndRun : GamePlay {
    explicit CourseEndRun(const std::string& script, int level = 0, int car = 0)
        : GamePlay(script, Options(level, car)) {}
    static PlayOptions Options(int level, int car) {
        PlayOptions o;
        o.scene = "Day_Scene";
        o.before = [level, car](Engine& e) {
            e.prefs().SetInt("LevelID", level);
            e.prefs().SetInt("CarID", car);
        };
        return o;
    }
    std::vector<std::string> Dump(size_t n) const { return Block(out, " dump Day_Scene", n); }
};

TEST(CourseEnd, ParkedInTheSpotTheCourseIsWonWithThreeStarsAndNextLoadsTheSecondCourse) {
    CourseEndRun run(
        "wait 4\nplace tag:Player at ParkingSpot\nwait 2\ndump\nprefs\naxis Vertical 1\nwait 1\ndump\n"
        "axis Vertical 0\nclick CompleteNext\nwait 1\ndump\nprefs\n");
    const std::string& out = run.out;
    SCOPED_TRACE(out);

    // The clock began when "Get ready" went, three seconds in; the win a second after the car
    // came to rest in the spot.
    double won = TimeOf(out, "info Course 1 complete: ");
    EXPECT_GT(won, 5.0);
    EXPECT_LT(won, 5.3);
    EXPECT_TRUE(Has(OutputLines(out), {"info Course 1 complete: 2.", " s, 0 hits, 3 stars"}));

    auto done = run.Dump(0);
    EXPECT_TRUE(Has(done, "CourseCompletePanel tag=Untagged active"));
    EXPECT_TRUE(Has(done, {"CompleteStarsText ", "text=\"★★★\""}));
    EXPECT_TRUE(Has(done, {"CompleteRewardText ", "text=\"+1,500 $\""}));
    EXPECT_TRUE(Has(done, {"CompleteTimeText ", "text=\"00 : 02 : "}));
    EXPECT_TRUE(Has(done, {"MoneyText ", "text=\"1,500 $\""}));
    EXPECT_TRUE(Has(done, "Controls tag=Untagged inactive"));
    auto prefs = Block(out, " prefs", 0);
    EXPECT_TRUE(Has(prefs, "  \"TotalMoney\" int 1500"));
    EXPECT_TRUE(Has(prefs, "  \"CourseStars0\" int 3"));
    EXPECT_TRUE(Has(prefs, "  \"CourseBestTime0\" float 2."));
    // The car takes no more input.
    EXPECT_EQ(ObjectLine(run.Dump(1), "Hatchback"), ObjectLine(done, "Hatchback"));

    // The next course, its clock from zero again, the first course's button with its stars.
    EXPECT_GT(TimeOf(out, "scene Day_Scene", 1), won);
    auto next = run.Dump(2);
    EXPECT_TRUE(Has(next, "Level0 tag=Untagged inactive"));
    EXPECT_TRUE(Has(next, "Level1 tag=Untagged active"));
    EXPECT_TRUE(Has(next, "CourseCompletePanel tag=Untagged inactive"));
    EXPECT_TRUE(Has(next, {"TimerText ", "text=\"00 : 00 : 00\""}));
    EXPECT_TRUE(Has(next, {"Text ", "text=\"Course 1 ★★★\""}));
    EXPECT_TRUE(Has(next, {"Text ", "text=\"Course 2\""}));
    EXPECT_TRUE(Has(Block(out, " prefs", 1), "  \"LevelID\" int 1"));
    EXPECT_EQ(out.find(" warning "), std::string::npos);
    EXPECT_EQ(out.find(" error "), std::string::npos);
}

TEST(CourseEnd, EverySpotTakesTheLongestCar) {
    // The first two bays are driven into along the lane; the third faces the wall on the right.
    const char* places[] = {"at ParkingSpot", "at ParkingSpot", "9.4 0 19 90"};
    for (int level = 0; level < 3; ++level) {
        CourseEndRun run("wait 4\nplace tag:Player " + std::string(places[level]) + "\nwait 2\n", level, 3);
        EXPECT_TRUE(Has(OutputLines(run.out), {"info Course " + std::to_string(level + 1) + " complete: ", "3 stars"}))
            << run.out;
        EXPECT_TRUE(run.engine.FindWithTag("Player")->name() == "Pickup");
    }
}

TEST(CourseEnd, FourContactsShowTheFailurePanelWhoseRetryStartsTheCourseAgain) {
    std::string bump = "place tag:Player at Cone1\nwait 0.5\nplace tag:Player 0 0.1 -24 0\nwait 3\n";
    CourseEndRun run("wait 3.5\n" + bump + bump + bump + bump + "dump\nwait 2\ndump\nclick FailRetry\nwait 1\ndump\n");
    const std::string& out = run.out;
    SCOPED_TRACE(out);

    auto failed = run.Dump(0);
    EXPECT_TRUE(Has(failed, "FailPanel tag=Untagged active"));
    EXPECT_TRUE(Has(failed, {"CollisionCount ", "text=\"Hits 4/4\""}));
    EXPECT_TRUE(Has(failed, "FailRetry tag=Untagged active"));
    EXPECT_TRUE(Has(failed, "FailGarage tag=Untagged active"));
    // The clock stopped at the failure.
    auto later = run.Dump(1);
    std::string clock = ObjectLine(failed, "TimerText");
    EXPECT_NE(clock.find("text=\"00 : "), std::string::npos);
    EXPECT_EQ(ObjectLine(later, "TimerText"), clock);
    EXPECT_EQ(out.find("complete:"), std::string::npos);

    EXPECT_GT(TimeOf(out, "scene Day_Scene", 1), 0);
    auto again = run.Dump(2);
    EXPECT_TRUE(Has(again, "FailPanel tag=Untagged inactive"));
    EXPECT_TRUE(Has(again, {"CollisionCount ", "text=\"Hits 0/4\""}));
    EXPECT_TRUE(Has(again, "Level0 tag=Untagged active"));
}

TEST(CourseEnd, TheGarageButtonsOfBothPanelsLoadTheGarage) {
    for (std::string script :
         {std::string("wait 4\nplace tag:Player at ParkingSpot\nwait 2\nclick CompleteGarage\nframes 2\n"),
          std::string("wait 3.5\n") + "place tag:Player at Cone1\nwait 0.5\nplace tag:Player 0 0.1 -24 0\nwait 3\n" +
              "place tag:Player at Cone2\nwait 0.5\nplace tag:Player 0 0.1 -24 0\nwait 3\n" +
              "place tag:Player at Cone3\nwait 0.5\nplace tag:Player 0 0.1 -24 0\nwait 3\n" +
              "place tag:Player at Cone4\nwait 0.5\nclick FailGarage\nframes 2\n"}) {
        CourseEndRun run(script);
        EXPECT_GT(TimeOf(run.out, "scene Garage"), 0) << run.out;
    }
}

}  // namespace
}  // namespace carpark
