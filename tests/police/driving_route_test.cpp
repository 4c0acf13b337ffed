#include "police/driving_route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace carpark {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(DrivingRoute, CornerSpeedFallsWithTheTurnAndNeverStops) {
    struct Case {
        float degrees;
        float speed;
    };
    // Radius 4 m and 6 m/s² of grip: the arc's radius is 4 / tan(turn / 2).
    const Case cases[] = {
        {0, kInf},
        {90, std::sqrt(6.0f * 4)},
        {45, std::sqrt(6.0f * 4 / std::tan(22.5f * kDeg2Rad))},
        {170, 2},  // a hairpin is still taken rolling
        {180, 2},
        {std::numeric_limits<float>::quiet_NaN(), kInf},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DrivingRoute::CornerSpeed(c.degrees, 4, 6), c.speed) << c.degrees;
}

TEST(DrivingRoute, StepsPastNearCornersAndMeasuresWhatIsLeftOnTheGround) {
    DrivingRoute route;
    route.Set({{0, 0, 0}, {0, 0, 20}, {20, 3, 20}, {20, 0, 40}});
    EXPECT_EQ(route.currentCorner(), 1);
    EXPECT_FLOAT_EQ(route.RemainingDistance({0, 0, 0}), 60);  // height left out
    route.Advance({0, 0, 16.5f}, 4);
    EXPECT_EQ(route.currentCorner(), 2);
    EXPECT_EQ(route.SteeringTarget(), (Vector3{20, 3, 20}));
    route.Advance({20, 0, 30}, 4);  // a corner not come near is still steered at
    EXPECT_EQ(route.currentCorner(), 2);
    route.Advance({20, 0, 22}, 4);
    EXPECT_EQ(route.currentCorner(), 3);
    route.Advance({20, 0, 40}, 100);  // never past the goal
    EXPECT_EQ(route.currentCorner(), 3);
    EXPECT_FLOAT_EQ(route.RemainingDistance({20, 0, 40}), 0);
}

TEST(DrivingRoute, SpeedLimitBrakesInTimeForTheCornerAndTheStop) {
    CornerPlan plan;  // radius 4, grip 6, deceleration 6, stopping at the end
    plan.deceleration = 5;
    plan.endDistance = 10;
    const Vector3 north{0, 0, 1};
    DrivingRoute route;
    route.Set({{0, 0, 0}, {0, 0, 200}, {200, 0, 200}});
    float corner = DrivingRoute::CornerSpeed(90, 4, 6);
    struct Case {
        Vector3 at;
        float limit;
    };
    const Case cases[] = {
        {{0, 0, 0}, std::sqrt(corner * corner + 2 * 5 * 196)},  // braking for the corner from 196 m out
        {{0, 0, 196}, corner},
        {{0, 0, 150}, std::sqrt(corner * corner + 2 * 5 * 46)},
    };
    for (const Case& c : cases) EXPECT_NEAR(route.SpeedLimit(c.at, north, plan), c.limit, 1e-3f) << c.at.z;

    // Round the corner, only the stop 10 m short of the goal counts.
    route.Advance({0, 0, 197}, 4);
    const Vector3 east{1, 0, 0};
    EXPECT_NEAR(route.SpeedLimit({100, 0, 200}, east, plan), std::sqrt(2 * 5 * 90.0f), 1e-3f);
    EXPECT_EQ(route.SpeedLimit({191, 0, 200}, east, plan), 0);
    // Heading away from the corner it steers at: slow enough to turn where it is.
    EXPECT_FLOAT_EQ(route.SpeedLimit({100, 0, 200}, -east, plan), 2);

    // A patrol point is passed on the way to the next one: the turn there, not a stop.
    plan.endSpeed = kInf;
    plan.afterEnd = {0, 0, -1};
    EXPECT_NEAR(route.SpeedLimit({191, 0, 200}, east, plan), corner, 1e-3f);
    plan.afterEnd = east;
    EXPECT_EQ(route.SpeedLimit({191, 0, 200}, east, plan), kInf);
}

}  // namespace
}  // namespace carpark
