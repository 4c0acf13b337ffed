#include "platform/math/easing_curve.h"

#include <gtest/gtest.h>

namespace carpark {
namespace {

TEST(EasingCurve, DefaultEaseInOutIsSmoothstepAndClampsOutsideItsKeys) {
    EasingCurve ease = EasingCurve::EaseInOut(0, 0, 1, 1);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f})
        EXPECT_NEAR(ease.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
    EXPECT_EQ(ease.Evaluate(-2), 0);
    EXPECT_EQ(ease.Evaluate(3), 1);
}

TEST(EasingCurve, HermiteSegmentsFollowTheKeysTangents) {
    // Linear keys give a straight line; an unsorted key list is sorted.
    EasingCurve line = EasingCurve::Linear(0, 2, 4, 10);
    EXPECT_NEAR(line.Evaluate(1), 4, 1e-5f);
    EasingCurve curve({{2, 0, 0, 0}, {0, 0, 0, 1}, {1, 1, 0, 0}});
    ASSERT_EQ(curve.keys().front().time, 0);
    // First segment: leaves (0, 0) with slope 1, arrives flat at (1, 1): h10 + h01 at s = 0.5.
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.125f + 0.5f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 0.5f, 1e-6f);  // second segment, flat both ends
    EXPECT_EQ(curve.Evaluate(1), 1);
}

TEST(EasingCurve, EmptySingleAndRepeatedKeys) {
    EXPECT_EQ(EasingCurve().Evaluate(0.5f), 0);
    EXPECT_EQ(EasingCurve({{0.3f, 7, 5, 5}}).Evaluate(0.9f), 7);
    // Two keys at one time: a step, never a division by their zero width.
    EasingCurve step({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.25f), 0);
    EXPECT_EQ(step.Evaluate(0.5f), 1);
    EXPECT_EQ(step.Evaluate(0.75f), 1);
    step.AddKey({0.75f, 3, 0, 0});
    EXPECT_EQ(step.Evaluate(0.75f), 3);
}

}  // namespace
}  // namespace carpark
