/*
 * Pins the numeric behaviour of the scalar helpers: clamping and interpolation, remainders, angle
 * wrapping, and smoothing over time. The tests share no state, so each reads alone. Exact
 * comparison is used where a result has to land on a value, such as a clamped end or a reached
 * target, and a tolerance where rounding is expected. The damping functions take velocity by
 * reference and update it, so a caller must keep that variable from one frame to the next.
 */
#include "platform/math/scalar.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace carpark {
namespace {

TEST(Scalar, ClampKeepsTheCallersType) {
    float f = 1.5f;
    int i = 12;
    // The bounds are int literals on purpose: the result type has to follow the first argument
    // alone, and a change there fails at compile time.
    static_assert(std::is_same_v<decltype(Clamp(f, 0, 1)), float>);
    static_assert(std::is_same_v<decltype(Clamp(i, 0, 10)), int>);
    EXPECT_EQ(Clamp(f, 0, 1), 1.0f);
    EXPECT_EQ(Clamp(i, 0, 10), 10);
    EXPECT_EQ(Clamp(-3, 0, 10), 0);
    EXPECT_EQ(Clamp01(-0.1f), 0.0f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
}

// The particles' spin (the golden angle's multiples over 360) and the clock's fields: fmod's own
// result, to the bit and the sign of zero, over the whole range of the exact path and past it.
TEST(Scalar, WholeRemainderIsFmodToTheBit) {
    using Bits = uint32_t;
    for (float y : {60.0f, 100.0f, 360.0f}) {
        // Comparing bits matters because 0.0f == -0.0f holds for floats: fmod(-360, 360) is -0.0,
        // and a plain comparison would accept +0.0. 999999936 is the float just below 1e9.
        for (float x : {0.0f, -0.0f, 360.0f, -360.0f, 359.99998f, 1e-45f, 137.50777f, 999999936.0f, 1e9f, 3e38f, -7.5f})
            EXPECT_EQ(std::bit_cast<Bits>(WholeRemainder(x, y)), std::bit_cast<Bits>(std::fmod(x, y))) << x << " " << y;
        for (int64_t index = 0; index < 200000; ++index) {
            const float x = static_cast<float>(index * 4999) * 137.50777f;
            // ASSERT rather than EXPECT ends the test at the first mismatch instead of logging up
            // to 200000 of them.
            ASSERT_EQ(std::bit_cast<Bits>(WholeRemainder(x, y)), std::bit_cast<Bits>(std::fmod(x, y))) << x << " " << y;
            ASSERT_EQ(std::bit_cast<Bits>(WholeRemainder(-x, y)), std::bit_cast<Bits>(std::fmod(-x, y)))
                << x << " " << y;
        }
    }
}

TEST(Scalar, InverseLerpAndSign) {
    EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(InverseLerp(5, 5, 5), 0.0f);  // no division by zero
    // Sign has no zero result: both zeros count as positive.
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(-2.0f), -1.0f);
}

TEST(Scalar, AnglesWrapTheShortWay) {
    struct Case {
        // The delta lies within half a turn: 350 - 10 = 340 becomes -20, and 190 becomes -170,
        // while exactly 180 stays positive.
        float current, target, delta;
    } cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 190, -170}, {-720, 45, 45}, {30, 30, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << "→" << c.target;

    // Results are not folded back into 0..360: halfway from 350 to 10 is 350 + 10 = 360, not 0.
    EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_EQ(MoveTowardsAngle(350, 10, 30), 10);  // within reach: lands on the target as given
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, 1e-4f);
}

TEST(Scalar, RepeatPingPongMoveTowards) {
    // A plain fmod would give -1 here; Repeat keeps the result from going negative.
    EXPECT_NEAR(Repeat(-1, 360), 359, 1e-4f);
    EXPECT_NEAR(Repeat(725, 360), 5, 1e-4f);
    // With length 2 the full cycle is 4: 3 is on the way back, 4 - 3 = 1, and 5 is on the next way
    // out, 5 - 4 = 1.
    EXPECT_NEAR(PingPong(3, 2), 1, 1e-6f);
    EXPECT_NEAR(PingPong(5, 2), 1, 1e-6f);
    EXPECT_NEAR(PingPong(1.5f, 2), 1.5f, 1e-6f);
    EXPECT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(MoveTowards(0, -10, 3), -3);
}

TEST(Scalar, ApproximatelyIsRelative) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    // A gap of 0.5 passes at a million while 0.001 fails at one, so the tolerance grows with the
    // operands.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
}

TEST(Scalar, SmoothDampSettlesWithoutOvershoot) {
    float value = 0, velocity = 0;
    float prev = value;
    for (int frame = 0; frame < 600; ++frame) {
        value = SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, prev);
        prev = value;
    }
    EXPECT_NEAR(value, 10, 1e-3f);
}

TEST(Scalar, SmoothDampHonoursMaxSpeed) {
    float velocity = 0;
    float value = SmoothDamp(0, 1000, velocity, 1.0f, 0.1f, 5.0f);
    // At most maxSpeed × smoothTime of the distance is considered; the step stays small.
    EXPECT_GT(value, 0.0f);
    EXPECT_LT(value, 1.0f);
}

TEST(Scalar, SmoothDampWithZeroFrameTimeNeverMakesNaN) {
    // Starting with a nonzero velocity shows that it is cleared at the target; deriving it from
    // distance over a zero frame time would be 0/0, and a NaN would carry into later calls.
    float velocity = 3;
    EXPECT_EQ(SmoothDamp(5, 5, velocity, 0.2f, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = 2;
    EXPECT_EQ(SmoothDamp(1, 5, velocity, 0.2f, 0.0f), 1.0f);  // paused: no movement
    EXPECT_FALSE(std::isnan(velocity));
}

TEST(Scalar, SmoothDampAngleGoesTheShortWay) {
    float velocity = 0;
    float a = SmoothDampAngle(350, 10, velocity, 0.1f, 0.02f);
    EXPECT_GT(a, 350.0f);  // heads up through 360, not down through 180
}

TEST(Scalar, SmoothingFactorClosesAsMuchAtAnyFrameRate) {
    EXPECT_EQ(SmoothingFactor(8, 0), 0.0f);  // paused: no easing
    float half = SmoothingFactor(8, 0.01f);
    // Each short step leaves 1 - half of the gap, so two leave its square, which must match one
    // step of twice the time.
    EXPECT_NEAR(1 - (1 - half) * (1 - half), SmoothingFactor(8, 0.02f), 1e-6f);
    EXPECT_NEAR(SmoothingFactor(1000, 1), 1, 1e-6f);
}

TEST(Scalar, SmoothStepIsFlatAtItsEndsAndClamps) {
    // At 0.25 the curve 3t² - 2t³ gives 0.1875 - 0.03125 = 0.15625.
    struct Case {
        float t, value;
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}, {2, 1}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SmoothStep01(c.t), c.value) << c.t;
}

}  // namespace
}  // namespace carpark
