// The parking course through the headless runner: spawn, camera binding, driving, and the
// placements that count contacts until the course fails.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_play.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/settings_store.h"

namespace carpark {
namespace {

// A run in the parking scene, with "TotalFailed" preset when asked.
struct DayRun : GamePlay {
    explicit DayRun(const std::string& script, int totalFailed = 0) : GamePlay(script, Options(totalFailed)) {}

    static PlayOptions Options(int totalFailed) {
        PlayOptions o;
        o.scene = "Day_Scene";
        o.before = [totalFailed](Engine& e) {
            if (totalFailed) e.prefs().SetInt("TotalFailed", totalFailed);
        };
        return o;
    }

    std::vector<std::string> Dumps() const { return DumpTexts(out, "Day_Scene"); }
};

// The world position printed for the first object of a dump tagged "Player", or NaN z.
Vector3 PlayerPosition(const std::string& dump) {
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (line.find(" tag=Player ") != std::string::npos) return DumpedPosition(line);
    return {0, 0, std::numeric_limits<float>::quiet_NaN()};
}

TEST(DayScene, SpawnBindDriveAndFailTheCourseByFourPlacementsOnAnObstacle) {
    std::string bump = "place tag:Player at Cone1\nwait 0.5\nplace tag:Player 0 0.1 -24 0\nwait 3\n";
    DayRun run(
        "dump\nframes 1\ndump\n"
        "wait 1.5\ndump\naxis Vertical 1\nwait 2\naxis Vertical 0\ndump\n"
        "prefs\n" +
            bump + bump + bump + "dump\n" + bump + "dump\nprefs\n",
        2);
    const std::string& out = run.out;
    auto dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 6u) << out;

    // The runner's first frame starts the scene; the car comes on frame 2 at the spawn point.
    EXPECT_EQ(dumps[0].find("tag=Player"), std::string::npos) << dumps[0];
    Vector3 spawned = PlayerPosition(dumps[1]);
    EXPECT_NEAR(spawned.z, -24, 0.01f) << dumps[1];
    EXPECT_NEAR(TimeOf(out, "info Camera assigned to player car.") - 1.0 / 60, 1.0, 0.001) << out;

    // Driving forward moves it along the lane.
    Vector3 rested = PlayerPosition(dumps[2]), driven = PlayerPosition(dumps[3]);
    EXPECT_GT(driven.z - rested.z, 2.0f) << dumps[3];
    EXPECT_NEAR(driven.x, rested.x, 0.2f);

    // Three placements more than 3 seconds apart are tolerated...
    EXPECT_NE(dumps[4].find("CollisionCount tag=Untagged active pos=(0.00,0.00,0.00) text=\"Hits 3/4\""),
              std::string::npos)
        << dumps[4];
    EXPECT_NE(dumps[4].find("FailPanel tag=Untagged inactive"), std::string::npos);
    EXPECT_NE(dumps[4].find("Controls tag=Untagged active"), std::string::npos);
    // ... and the fourth fails the course.
    EXPECT_NE(dumps[5].find("text=\"Hits 4/4\""), std::string::npos) << dumps[5];
    EXPECT_NE(dumps[5].find("FailPanel tag=Untagged active"), std::string::npos);
    EXPECT_NE(dumps[5].find("Controls tag=Untagged inactive"), std::string::npos);
    SceneObject* car = run.engine.FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->Get<Rigidbody>()->isKinematic());

    auto last = out.rfind(" prefs\n");
    EXPECT_NE(out.find("  \"TotalCollisions\" int 4\n", last), std::string::npos) << out.substr(last);
    EXPECT_NE(out.find("  \"TotalFailed\" int 3\n", last), std::string::npos);
    EXPECT_EQ(out.find(" error "), std::string::npos) << out;
    EXPECT_EQ(out.find(" warning "), std::string::npos) << out;
}

TEST(DayScene, PlaceTakesAPositionOrAnotherObjectAndNamesBadLines) {
    DayRun run(
        "frames 1\nplace tag:Player 5 0.2 -3 90\ndump\nplace SpawnPoint at Cone2\nplace Nobody 0 0 0\n"
        "place tag:Player at Nowhere\nframes 1\ndump\n");
    auto dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    Vector3 placed = PlayerPosition(dumps[0]);
    EXPECT_NEAR(placed.x, 5, 0.01f);
    EXPECT_NEAR(placed.z, -3, 0.01f);
    SceneObject* car = run.engine.FindWithTag("Player");
    EXPECT_NEAR(car->transform().EulerAngles().y, 90, 2);
    EXPECT_NE(dumps[1].find("SpawnPoint tag=Untagged active pos=(2.50,0.00,-14.00)"), std::string::npos) << dumps[1];
    EXPECT_NE(run.out.find("runner no active object for \"Nobody\""), std::string::npos);
    EXPECT_NE(run.out.find("runner no active object for \"Nowhere\""), std::string::npos);
}

}  // namespace
}  // namespace carpark
