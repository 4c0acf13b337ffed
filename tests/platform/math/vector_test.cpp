/*
 * Checks the vector operations against hand-worked values, with most cases on Vector3 and a few on
 * Vector2. Exact equality is used where the arithmetic or a special case must give one precise
 * value, and Near where normalising or projecting may round. Degenerate input is covered along the
 * way: zero vectors, zero distances and zero frame time must give defined results rather than NaN.
 */
#include "platform/math/vector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/near.h"

namespace carpark {
namespace {

TEST(Vector, CrossFollowsTheLeftHandedWorld) {
    EXPECT_EQ(Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Cross(Vector3::Up(), Vector3::Right()), Vector3::Back());
}

TEST(Vector, Arithmetic) {
    Vector3 a{1, 2, 3};
    Vector3 b{4, -5, 6};
    EXPECT_EQ(a + b, (Vector3{5, -3, 9}));
    EXPECT_EQ(a - b, (Vector3{-3, 7, -3}));
    EXPECT_EQ(-a, (Vector3{-1, -2, -3}));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / 2.0f, (Vector3{0.5f, 1, 1.5f}));
    EXPECT_EQ(Dot(a, b), 4 - 10 + 18);
    EXPECT_EQ(Scale(a, b), (Vector3{4, -10, 18}));
    // The compound operators build on each other: (5, -3, 9), then (4, -4, 8), then (8, -8, 16).
    a += b;
    a -= Vector3::One();
    a *= 2;
    EXPECT_EQ(a, (Vector3{8, -8, 16}));
    EXPECT_NE(a, Vector3::Zero());
    EXPECT_EQ((Vector2{1, 2} + Vector2{3, 4}), (Vector2{4, 6}));
}

TEST(Vector, NormalizedTreatsTinyVectorsAsZero) {
    EXPECT_TRUE(Near(Normalized(Vector3{3, 0, 4}), {0.6f, 0, 0.8f}));
    // A length of 1e-6 is below the cutoff, so the result is exactly zero and not the unit vector
    // (1, 0, 0). Callers must be ready for a zero direction.
    EXPECT_EQ(Normalized(Vector3{1e-6f, 0, 0}), Vector3::Zero());
    EXPECT_EQ(Normalized(Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Normalized(Vector2{1e-6f, 0}), Vector2::Zero());
    EXPECT_FLOAT_EQ(Magnitude(Vector3{2, 3, 6}), 7);
    EXPECT_FLOAT_EQ(Distance(Vector3{1, 1, 1}, Vector3{1, 1, 4}), 3);
}

TEST(Vector, LerpClampsAndMoveTowardsLandsExactly) {
    Vector3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_EQ(Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Lerp(a, b, -1), a);
    EXPECT_EQ(LerpUnclamped(a, b, 1.5f), (Vector3{15, 0, 0}));
    EXPECT_EQ(MoveTowards(a, b, 3), (Vector3{3, 0, 0}));
    EXPECT_EQ(MoveTowards(Vector3{9, 0, 0}, b, 3), b);
    EXPECT_EQ(MoveTowards(b, b, 0), b);  // no division by a zero distance
    EXPECT_EQ(MoveTowards(Vector2{0, 0}, Vector2{0, 4}, 1), (Vector2{0, 1}));
}

TEST(Vector, AnglesAndProjections) {
    EXPECT_NEAR(Angle(Vector3::Forward(), Vector3::Right()), 90, 1e-4f);
    EXPECT_NEAR(Angle(Vector3::Forward(), Vector3{0, 0, -3}), 180, 1e-3f);
    // A zero vector has no direction, so the angle is defined as 0 instead of dividing by its
    // length.
    EXPECT_EQ(Angle(Vector3::Zero(), Vector3::Right()), 0);
    // The third argument is the axis that decides the sign: about Up, turning from Forward to
    // Right is positive and to Left negative.
    EXPECT_NEAR(SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90, 1e-4f);

    // The normal has length 5 to show that callers need not normalise it: dot 10 over squared
    // length 25, times 5, removes 2 from y.
    EXPECT_TRUE(Near(ProjectOnPlane(Vector3{1, 2, 3}, Vector3{0, 5, 0}), {1, 0, 3}));
    // A zero normal defines no plane, so the vector comes back unchanged.
    EXPECT_EQ(ProjectOnPlane(Vector3{1, 2, 3}, Vector3::Zero()), (Vector3{1, 2, 3}));
    EXPECT_TRUE(Near(Project(Vector3{1, 2, 3}, Vector3{0, 5, 0}), {0, 2, 0}));
    EXPECT_TRUE(Near(Reflect(Vector3{1, -1, 0}, Vector3::Up()), {1, 1, 0}));
    EXPECT_TRUE(Near(ClampMagnitude(Vector3{0, 0, 10}, 2), {0, 0, 2}));
    EXPECT_EQ(ClampMagnitude(Vector2{0, 10}, 2), (Vector2{0, 2}));
    EXPECT_EQ(ClampMagnitude(Vector2{0.3f, 0.4f}, 1), (Vector2{0.3f, 0.4f}));  // inside: unchanged
}

TEST(Vector, SmoothDampReachesTargetAndStops) {
    Vector3 pos{0, 0, 0}, vel{};
    // The goal is 5 from the origin (3-4-5), which gives the limit checked on each step.
    const Vector3 goal{3, 0, 4};
    for (int i = 0; i < 600; ++i) {
        pos = SmoothDamp(pos, goal, vel, 0.25f, 1.0f / 60.0f);
        ASSERT_LE(Distance(Vector3::Zero(), pos), 5.0f + 1e-4f);  // never past the goal
    }
    EXPECT_TRUE(Near(pos, goal, 1e-3f));

    // Already at the goal with no time passing, a velocity computed as distance over time would be
    // 0/0.
    Vector3 v2{1, 1, 1};
    EXPECT_EQ(SmoothDamp(goal, goal, v2, 0.25f, 0.0f), goal);
    EXPECT_FALSE(std::isnan(v2.x));
}

}  // namespace
}  // namespace carpark
