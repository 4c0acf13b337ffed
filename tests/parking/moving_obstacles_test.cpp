// The moving obstacles: the eased waypoint loop, the pendulum and the rotator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "parking/obstical_movement.h"
#include "parking/rotator.h"
#include "parking/smooth_pandulam.h"
#include "platform/core/engine.h"
#include "tests/support/near.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

struct MovingTest : ::testing::Test {
    Engine engine;

    // A barrier on a loop through the given points, started in the next frame.
    ObsticalMovement& Barrier(std::vector<Vector3> points, Vector3 at = {50, 0, 50}) {
        auto& o = engine.CreateObject("Barrier");
        o.transform().SetPosition(at);
        auto& m = o.Add<ObsticalMovement>();
        int i = 0;
        for (Vector3 p : points) {
            auto& w = engine.CreateObject("Waypoint" + std::to_string(i++));
            w.transform().SetPosition(p);
            m.waypoints.push_back(&w);
        }
        return m;
    }
    Vector3 At(const Behaviour& b) const { return b.transform().Position(); }
    void Seconds(float s) { engine.RunFrames(static_cast<int>(std::lround(s / kDt)), kDt); }
    // Frames until the obstacle sets off from the next waypoint; how many.
    int UntilLegEnds(const ObsticalMovement& m) {
        int from = m.currentWaypoint(), frames = 0;
        while (m.currentWaypoint() == from && frames < 1000) engine.Frame(kDt), ++frames;
        return frames;
    }
};

const std::vector<Vector3> kSquare{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

TEST_F(MovingTest, EasedLegsFromWaypointToWaypointRestingAtEach) {
    auto& m = Barrier(kSquare);
    engine.Frame(kDt);  // starts it; placed at the start of the first leg wherever it stood
    EXPECT_LT(Distance(At(m), kSquare[0]), 0.01f);
    Seconds(1 - kDt);
    EXPECT_TRUE(Near(At(m), {5, 0, 0}, 1e-3f));  // the midpoint after one second
    // Slow at both ends of a leg, fast in the middle.
    Vector3 before = At(m);
    engine.Frame(kDt);
    float middle = Distance(At(m), before);
    // Two seconds a leg; summed frame times may fall a hair short of it, costing one frame.
    EXPECT_NEAR(UntilLegEnds(m), 59, 1);
    EXPECT_TRUE(Near(At(m), kSquare[1], 1e-4f));
    EXPECT_EQ(m.nextWaypoint(), 2);
    before = At(m);
    engine.Frame(kDt);
    EXPECT_LT(Distance(At(m), before), middle / 50);
    // Round the loop and back to the start.
    for (int leg = 0; leg < 3; ++leg) EXPECT_NEAR(UntilLegEnds(m), 120, 1);
    EXPECT_TRUE(Near(At(m), kSquare[0], 1e-4f));
    EXPECT_EQ(m.nextWaypoint(), 1);
}

TEST_F(MovingTest, ReverseTakesEffectWhenTheLegEnds) {
    auto& m = Barrier(kSquare);
    engine.Frame(kDt);
    UntilLegEnds(m);  // at 1, heading for 2
    ASSERT_EQ(m.nextWaypoint(), 2);
    Seconds(1);
    engine.input.PressKey(Key::R);  // halfway from 1 to 2
    engine.Frame(kDt);
    EXPECT_TRUE(m.isReversed);
    std::vector<int> visited;
    for (int leg = 0; leg < 5; ++leg) {
        while (m.currentWaypoint() == (visited.empty() ? 1 : visited.back())) engine.Frame(kDt);
        visited.push_back(m.currentWaypoint());
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 1, 0, 3, 2}));
    m.ToggleReverse();
    EXPECT_FALSE(m.isReversed);
}

TEST_F(MovingTest, TwoWaypointsShuttleAndOneIsRefused) {
    auto& two = Barrier({{0, 0, 0}, {4, 0, 0}});
    two.isReversed = true;  // no difference with two
    auto& one = Barrier({{0, 0, 0}}, {7, 0, 7});
    engine.Frame(kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Error, "At least 2 waypoints are needed."), 1);
    EXPECT_FALSE(one.enabled());
    UntilLegEnds(two);
    EXPECT_TRUE(Near(At(two), {4, 0, 0}, 1e-4f));
    UntilLegEnds(two);
    EXPECT_TRUE(Near(At(two), {0, 0, 0}, 1e-4f));
    EXPECT_TRUE(Near(At(one), {7, 0, 7}));
}

TEST_F(MovingTest, NoDurationCompletesEachLegAtOnceWithoutNaN) {
    for (float duration : {0.0f, -1.0f}) {
        auto& m = Barrier(kSquare);
        m.moveDuration = duration;
        // Each frame lands on the next waypoint: the leg is done at t = 1.
        for (int i = 1; i <= 5; ++i) {
            engine.Frame(kDt);
            EXPECT_TRUE(Near(At(m), kSquare[static_cast<size_t>(i % 4)])) << duration << " frame " << i;
        }
        engine.Destroy(m.object());
    }
}

TEST_F(MovingTest, MovedWaypointsDragThePathAndTheCurveIsClamped) {
    auto& m = Barrier({{0, 0, 0}, {10, 0, 0}});
    // A curve that overshoots past 1 is held at the leg's end.
    m.smoothCurve = EasingCurve({{0, 0, 4, 4}, {1, 1, 4, 4}});
    engine.Frame(kDt);
    Seconds(1.5f);
    EXPECT_LE(At(m).x, 10.0f);
    m.waypoints[1]->transform().SetPosition({10, 0, 20});
    engine.Frame(kDt);
    EXPECT_GT(At(m).z, 5.0f);
}

TEST_F(MovingTest, PendulumSwingsAboutItsOwnAxisInStepWithTheClock) {
    auto& o = engine.CreateObject("Gate");
    o.transform().SetLocalEulerAngles({0, 90, 0});
    Quaternion start = o.transform().LocalRotation();
    auto& p = o.Add<SmoothPandulam>();
    p.rotationAxis = {1, 0, 0};
    engine.Frame(0);  // time 0
    EXPECT_TRUE(SameTurn(o.transform().LocalRotation(), start));
    engine.RunFrames(10, kPi / 40);  // at π/4 s: sin(π/2) = 1
    EXPECT_TRUE(SameTurn(o.transform().LocalRotation(), start * Quaternion::AngleAxis(45, {1, 0, 0}), 0.01f));
    // About its own x axis, which the start rotation has turned onto the world's −z.
    EXPECT_NEAR(Angle(o.transform().LocalRotation(), start), 45, 0.01f);
    engine.RunFrames(20, kPi / 40);  // at 3π/4 s: sin(3π/2) = −1
    EXPECT_TRUE(SameTurn(o.transform().LocalRotation(), start * Quaternion::AngleAxis(-45, {1, 0, 0}), 0.01f));
    engine.time.timeScale = 0;
    Quaternion paused = o.transform().LocalRotation();
    engine.RunFrames(10, kDt);
    EXPECT_TRUE(SameTurn(o.transform().LocalRotation(), paused, 1e-4f));
}

TEST_F(MovingTest, RotatorTurnsAboutItsOwnAxes) {
    auto& turnstile = engine.CreateObject("Turnstile");
    turnstile.transform().SetLocalEulerAngles({0, 0, 90});  // lying on its side
    auto& r = turnstile.Add<Rotator>();
    r.dir = {0, 1, 0};
    auto& still = engine.CreateObject("Still").Add<Rotator>();
    Quaternion start = turnstile.transform().Rotation();
    engine.Frame(0);
    engine.RunFrames(30, kDt);  // half a second: 50 degrees about its own up
    EXPECT_TRUE(SameTurn(turnstile.transform().Rotation(), start * Quaternion::AngleAxis(50, {0, 1, 0}), 0.01f));
    EXPECT_TRUE(SameTurn(still.transform().Rotation(), Quaternion::Identity()));
}

}  // namespace
}  // namespace carpark
