/*
 * Checks that UnitPoseRotation returns exactly the bits Normalize does, first on hand-picked
 * quaternions, then on random ones close to unit length. Both loops compare through SameBits, and
 * Nudge supplies the small departures from unit length. The random loop also counts the inputs
 * Normalize leaves unchanged.
 */
#include "platform/physics/pose_rotation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace carpark {
namespace {

bool SameBits(const Quaternion& a, const Quaternion& b) {
    // Comparing bit patterns tells -0.0f from 0.0f, which == calls equal, and lets a NaN match an
    // identical NaN, which == never does.
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) &&
           std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
}

// A few float steps either way: how far from unit Bullet's rotations come back.
float Nudge(float v, int steps) {
    // Positive steps move towards 2 and negative ones towards -2, so a positive count shrinks a
    // negative v.
    for (; steps > 0; --steps) v = std::nextafter(v, 2.0f);
    for (; steps < 0; ++steps) v = std::nextafter(v, -2.0f);
    return v;
}

TEST(UnitPoseRotationTest, GivesNormalizesResultToTheBit) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Its square underflows to zero in float, so it adds nothing to a squared length.
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    const Quaternion cases[] = {
        {0, 0, 0, 1},
        {-0.0f, 0, -0.0f, 1},
        {0.5f, 0.5f, 0.5f, 0.5f},
        {0.5f, -0.5f, 0.5f, -0.5f},
        {Nudge(0.5f, -1), 0.5f, Nudge(0.5f, 1), 0.5f},
        {Nudge(1, -1), 0, 0, 0},
        {0, 0, Nudge(1, -2), kTiny},
        {kTiny, -kTiny, 0, 1},
        {0.6f, 0.8f, 0, 0},
        {0.6f, Nudge(0.8f, 3), 0, 0},
        {1, 1, 0, 0},
        {0, 0, 0, 0},
        {kNaN, 0, 0, 1},
        {kInf, 0, 0, 1},
        {0.70710677f, 0, 0.70710677f, 0},
    };
    for (const Quaternion& q : cases)
        EXPECT_TRUE(SameBits(UnitPoseRotation(q), Normalize(q))) << q.x << " " << q.y << " " << q.z << " " << q.w;

    // Rotations as Bullet gives them back: unit ones, rounded to float, nudged by a few steps.
    std::mt19937 random(7);
    // Four normal draws scaled to unit length favour no direction; uniform draws would crowd
    // towards a cube's corners.
    std::normal_distribution<double> normal;
    std::uniform_int_distribution<int> nudge(-4, 4);
    int same = 0;
    for (int i = 0; i < 400000; ++i) {
        // Braces evaluate left to right, which fixes the order of the draws.
        double v[4] = {normal(random), normal(random), normal(random), normal(random)};
        double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        Quaternion q{
            Nudge(static_cast<float>(v[0] / n), nudge(random)), Nudge(static_cast<float>(v[1] / n), nudge(random)),
            Nudge(static_cast<float>(v[2] / n), nudge(random)), Nudge(static_cast<float>(v[3] / n), nudge(random))};
        Quaternion expected = Normalize(q);
        // ASSERT ends the test at the first mismatch, and i tells which draw it was.
        ASSERT_TRUE(SameBits(UnitPoseRotation(q), expected)) << i;
        same += SameBits(expected, q);
    }
    // Most come back as they are, so the shortcut has work to do.
    EXPECT_GT(same, 50000);
}

}  // namespace
}  // namespace carpark
