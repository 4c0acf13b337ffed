// The parking scene's tutorial, moving obstacles, route line, follower and park-here panel, played
// through the headless runner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/render/line_renderer.h"
#include "platform/store/settings_store.h"
#include "tests/support/game_play.h"

namespace carpark {
namespace {

struct CourseRun : GamePlay {
    CourseRun(const std::string& script, int level, SettingsStore* store = nullptr)
        : GamePlay(script, Options(level, store)) {}

    static PlayOptions Options(int level, SettingsStore* store) {
        PlayOptions o;
        o.scene = "Day_Scene";
        o.store = store;
        o.before = [level](Engine& e) { e.prefs().SetInt("LevelID", level); };
        return o;
    }
    std::vector<std::string> Dumps() const { return DumpTexts(out, "Day_Scene"); }
};

TEST(CourseRun, FirstRunShowsTheTutorialThenItIsRememberedAndCanBeReplayed) {
    auto store = SettingsStore::OpenInMemory();
    CourseRun first(
        "dump\nclick TutorialPrevious\nframes 2\n"
        "click TutorialNext\nframes 2\ndump\nclick TutorialNext\nframes 2\nclick TutorialNext\nframes 2\n"
        "dump\nprefs\n",
        0, store.get());
    auto dumps = first.Dumps();
    ASSERT_EQ(dumps.size(), 3u) << first.out;
    EXPECT_TRUE(IsActive(ObjectLine(dumps[0], "Tutorial"))) << dumps[0];
    EXPECT_TRUE(IsActive(ObjectLine(dumps[0], "Page1")));
    EXPECT_FALSE(IsActive(ObjectLine(dumps[0], "Page2")));
    EXPECT_FALSE(IsActive(ObjectLine(dumps[0], "TutorialReplay")));
    // Page 0: Back cannot be pressed.
    EXPECT_NE(first.out.find("runner no active, interactable button named \"TutorialPrevious\""), std::string::npos);
    EXPECT_TRUE(IsActive(ObjectLine(dumps[1], "Page2"))) << dumps[1];
    EXPECT_FALSE(IsActive(ObjectLine(dumps[1], "Page1")));
    // Three presses of Next end it.
    EXPECT_FALSE(IsActive(ObjectLine(dumps[2], "Tutorial"))) << dumps[2];
    EXPECT_TRUE(IsActive(ObjectLine(dumps[2], "TutorialReplay")));
    EXPECT_NE(first.out.find("  \"TutorialSeen\" int 1\n", first.out.rfind(" prefs\n")), std::string::npos);

    CourseRun second("dump\nclick TutorialReplay\nframes 2\ndump\n", 0, store.get());
    dumps = second.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << second.out;
    EXPECT_FALSE(IsActive(ObjectLine(dumps[0], "Tutorial"))) << dumps[0];
    EXPECT_TRUE(IsActive(ObjectLine(dumps[0], "TutorialReplay")));
    EXPECT_TRUE(IsActive(ObjectLine(dumps[1], "Tutorial"))) << dumps[1];
    EXPECT_TRUE(IsActive(ObjectLine(dumps[1], "Page1")));
    EXPECT_FALSE(IsActive(ObjectLine(dumps[1], "TutorialReplay")));
    EXPECT_EQ(second.out.find(" warning "), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find(" error "), std::string::npos) << second.out;
}

TEST(CourseRun, TheBarrierEasesRoundItsLoopAndRReversesItAtTheEndOfItsLeg) {
    // Course 2 (index 1): the barrier goes (-12, 21), (-4, 21), (-4, 23.5), (-12, 23.5).
    // The first frame starts it; frame 60 is one second of its motion.
    CourseRun run("frames 59\ndump\nframes 120\nkey R\nframes 120\ndump\n", 1);
    auto dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    Vector3 mid = DumpedPosition(ObjectLine(dumps[0], "MovingBarrier", "Level1"));
    EXPECT_NEAR(mid.x, -8, 0.01f) << dumps[0];
    EXPECT_NEAR(mid.z, 21, 0.01f);
    // R went down halfway along the second leg; the third leg heads back to (-4, 21), not on to
    // (-12, 23.5): halfway along it at frame 300.
    Vector3 back = DumpedPosition(ObjectLine(dumps[1], "MovingBarrier", "Level1"));
    EXPECT_NEAR(back.x, -4, 0.05f) << dumps[1];
    EXPECT_NEAR(back.z, 22.25f, 0.1f);
    // The other course's barrier stands still with its course hidden.
    EXPECT_EQ(DumpedPosition(ObjectLine(dumps[1], "MovingBarrier", "Level2")).x, -2);
}

// True when the point lies inside the collider's box, grown by `margin` across (heights ignored).
bool Inside(const BoxCollider& box, Vector3 p, float margin) {
    Vector3 local = box.transform().InverseTransformPoint(p) - box.center();
    Vector3 s = Scale(box.size(), box.transform().LossyScale());
    Vector3 l = Scale(local, box.transform().LossyScale());
    return std::fabs(l.x) < s.x / 2 + margin && std::fabs(l.z) < s.z / 2 + margin;
}

TEST(CourseRun, TheLineLeadsFromTheCarRoundTheObstaclesToTheActiveSpot) {
    for (int level = 0; level < 3; ++level) {
        CourseRun run("frames 3\ndump\n", level);
        Engine& e = run.engine;
        SceneObject* spot = e.FindWithTag("Target");
        SceneObject* car = e.FindWithTag("Player");
        ASSERT_TRUE(spot && car);
        EXPECT_EQ(e.FindAllWithTag("Target").size(), 1u) << level;
        EXPECT_TRUE(spot->transform().IsChildOf(e.Find("Level" + std::to_string(level))->transform()));
        const auto& line = e.Find("LineRender")->Get<LineRenderer>()->positions;
        ASSERT_GE(line.size(), 2u) << level;
        EXPECT_LT(FlatDistance(line.front(), car->transform().Position()), 0.3f) << level;
        EXPECT_LT(FlatDistance(line.back(), spot->transform().Position()), 0.3f) << level;
        if (level > 0) {
            EXPECT_GT(line.size(), 2u) << "course " << level << " has no straight way";
        }
        // Nowhere along the line inside what stands still: buildings, barriers, parked cars.
        for (const BoxCollider* box : e.FindAll<BoxCollider>()) {
            if (box->isTrigger() || box->attachedRigidbody()) continue;
            for (size_t i = 0; i + 1 < line.size(); ++i)
                for (int k = 0; k <= 50; ++k)
                    EXPECT_FALSE(Inside(*box, LerpUnclamped(line[i], line[i + 1], k / 50.0f), 0.2f))
                        << "course " << level << " leg " << i << " crosses " << box->object().name();
        }
        // The dump shows the same points.
        std::vector<Vector3> dumped = DumpedPoints(ObjectLine(run.Dumps().at(0), "LineRender"));
        EXPECT_EQ(dumped.size(), line.size()) << level;
    }
}

TEST(CourseRun, TheLineFollowsTheCarEveryFrameAndKeepsItsRouteWhenTheSpotIsOffTheMesh) {
    CourseRun run(
        "frames 3\ndump\nplace tag:Player 4 0.1 -12 0\nframes 1\ndump\n"
        "place tag:Target 0 0 400\nframes 1\nplace tag:Player 0 0.1 -20 0\nframes 2\ndump\n",
        0);
    auto dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    auto before = DumpedPoints(ObjectLine(dumps[0], "LineRender"));
    auto moved = DumpedPoints(ObjectLine(dumps[1], "LineRender"));
    ASSERT_GE(moved.size(), 2u) << dumps[1];
    EXPECT_LT(FlatDistance(moved.front(), {4, 0, -12}), 0.3f) << dumps[1];
    EXPECT_LT(FlatDistance(moved.back(), before.back()), 0.01f);
    // With the spot off the mesh nothing is found, and the last route stays although the car moved.
    EXPECT_EQ(DumpedPoints(ObjectLine(dumps[2], "LineRender")), moved) << dumps[2];
}

TEST(CourseRun, TheFollowerComesAfterThreeAndAHalfSecondsAboveAndBehindTheCar) {
    // Frame 211 is 3.5 s after the first frame started the spawner.
    CourseRun run(
        "frames 209\ndump\nframes 1\ndump\naxis Vertical 1\nwait 2\ndump\naxis Vertical 0\n"
        "place tag:Player 2 0.1 -10 180\nwait 3\ndump\n",
        0);
    auto dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 4u) << run.out;
    EXPECT_TRUE(ObjectLine(dumps[0], "FollowerMarker").empty()) << dumps[0];
    std::string follower = ObjectLine(dumps[1], "FollowerMarker");
    ASSERT_FALSE(follower.empty()) << dumps[1];
    Vector3 car = DumpedPosition(ObjectLine(dumps[1], "Hatchback"));
    Vector3 at = DumpedPosition(follower);
    EXPECT_NEAR(at.x, car.x, 0.011f);
    EXPECT_NEAR(at.y, car.y + 5, 0.011f);
    EXPECT_NEAR(at.z, car.z - 5, 0.011f);
    // Driving: it follows, a little behind the offset while the car gains on it.
    Vector3 driving = DumpedPosition(ObjectLine(dumps[2], "Hatchback"));
    Vector3 trailing = DumpedPosition(ObjectLine(dumps[2], "FollowerMarker"));
    EXPECT_GT(driving.z - car.z, 3) << dumps[2];
    EXPECT_GT(trailing.z, at.z + 2);
    EXPECT_LT(trailing.z, driving.z - 5);
    // Put elsewhere, turned about, and left there: the same world offset, now in front of it.
    Vector3 car3 = DumpedPosition(ObjectLine(dumps[3], "Hatchback"));
    Vector3 at3 = DumpedPosition(ObjectLine(dumps[3], "FollowerMarker"));
    EXPECT_NEAR(at3.x, car3.x, 0.05f) << dumps[3];
    EXPECT_NEAR(at3.y, car3.y + 5, 0.05f);
    EXPECT_NEAR(at3.z, car3.z - 5, 0.05f);
}

TEST(CourseRun, ThePanelSaysParkHereWhileTheCarIsInTheSpot) {
    CourseRun run(
        "frames 2\ndump\nplace tag:Player at ParkingSpot\nframes 3\ndump\n"
        "place tag:Player 0 0.1 -24 0\nframes 3\ndump\n",
        1);
    auto dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    EXPECT_FALSE(IsActive(ObjectLine(dumps[0], "ParkHerePanel"))) << dumps[0];
    EXPECT_TRUE(IsActive(ObjectLine(dumps[1], "ParkHerePanel"))) << dumps[1];
    EXPECT_NE(ObjectLine(dumps[1], "Text", "ParkHerePanel").find("text=\"Park here\""), std::string::npos);
    EXPECT_FALSE(IsActive(ObjectLine(dumps[2], "ParkHerePanel"))) << dumps[2];
}

TEST(CourseRun, TouchingAMovingObstacleCounts) {
    std::string home = "wait 0.5\nplace tag:Player 0 0.1 -24 0\nwait 3\ndump\n";
    CourseRun run("frames 2\nplace tag:Player at Turnstile\n" + home + "place tag:Player at MovingBarrier\n" + home, 1);
    auto dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    EXPECT_NE(ObjectLine(dumps[0], "CollisionCount").find("text=\"Hits 1/4\""), std::string::npos) << dumps[0];
    EXPECT_NE(ObjectLine(dumps[1], "CollisionCount").find("text=\"Hits 2/4\""), std::string::npos) << dumps[1];
}

}  // namespace
}  // namespace carpark
