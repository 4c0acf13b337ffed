#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/support/near.h"

namespace carpark {
namespace {

TEST(Quaternion, PositiveAnglesTurnClockwiseFromThePositiveEnd) {
    // About up, seen from above: forward turns to the right.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
    // About right: forward pitches down.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down()));
    // About forward: right rolls up.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up()));
    EXPECT_TRUE(Near(AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::Identity() * Vector3{1, 2, 3}, {1, 2, 3}));
}

TEST(Quaternion, EulerTurnsAboutZThenXThenY) {
    const Vector3 v{0.3f, -1.2f, 2.0f};
    const float x = 30, y = 45, z = 60;
    Quaternion composed = Euler(0, y, 0) * Euler(x, 0, 0) * Euler(0, 0, z);
    EXPECT_TRUE(SameTurn(Euler(x, y, z), composed));
    // q1 * q2 applies q2 first.
    Vector3 stepwise = Euler(0, y, 0) * (Euler(x, 0, 0) * (Euler(0, 0, z) * v));
    EXPECT_TRUE(Near(Euler(x, y, z) * v, stepwise, 1e-5f));
    EXPECT_TRUE(Near(Euler(Vector3{x, y, z}) * v, stepwise, 1e-5f));
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},       {{-30, -45, -60}, {330, 315, 300}},
        {{0, 370, 0}, {0, 10, 0}},        {{0, 180, 0}, {0, 180, 0}},
        {{45, 270, 135}, {45, 270, 135}}, {{0, -90, 0}, {0, 270, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = EulerAngles(Euler(c.in));
        EXPECT_TRUE(Near(e, c.out, 2e-3f)) << c.in.x << ", " << c.in.y << ", " << c.in.z;
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(Quaternion, EulerAnglesAlwaysRebuildTheSameTurn) {
    // Pitches past the vertical and the gimbal lock read back differently but turn the same.
    const Vector3 inputs[] = {{100, 0, 0}, {90, 30, 0}, {270, 30, 10}, {-90, 12, 5}, {89.99f, 10, 20}, {170, -80, 300}};
    for (Vector3 in : inputs) {
        Quaternion q = Euler(in);
        Vector3 e = EulerAngles(q);
        EXPECT_TRUE(SameTurn(Euler(e), q, 0.05f)) << in.x << ", " << in.y << ", " << in.z;
    }
    EXPECT_TRUE(Near(EulerAngles(Euler(100, 0, 0)), {80, 180, 180}, 1e-3f));
}

TEST(Quaternion, LookRotation) {
    EXPECT_TRUE(SameTurn(LookRotation(Vector3::Forward()), Quaternion::Identity()));
    EXPECT_TRUE(SameTurn(LookRotation(Vector3::Right()), Euler(0, 90, 0)));
    EXPECT_TRUE(SameTurn(LookRotation(Vector3{1, 0, 1}), Euler(0, 45, 0)));
    EXPECT_TRUE(SameTurn(LookRotation(Vector3::Back()), Euler(0, 180, 0)));

    // Looking down at a point ahead: forward lands on the direction, up stays on the upper side.
    Vector3 dir = Normalized(Vector3{0, -1, 1});
    Quaternion down = LookRotation(dir);
    EXPECT_TRUE(Near(down * Vector3::Forward(), dir));
    EXPECT_GT((down * Vector3::Up()).y, 0.0f);
    EXPECT_TRUE(Near(EulerAngles(down), {45, 0, 0}, 1e-3f));

    // The up hint rolls the view.
    Quaternion rolled = LookRotation(Vector3::Forward(), Vector3::Right());
    EXPECT_TRUE(Near(rolled * Vector3::Up(), Vector3::Right()));

    // Zero forward gives identity; forward along up still points forward there.
    EXPECT_EQ(LookRotation(Vector3::Zero()), Quaternion::Identity());
    EXPECT_TRUE(Near(LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    EXPECT_TRUE(Near(EulerAngles(LookRotation(Vector3::Up())), {270, 0, 0}, 1e-3f));
}

// With the world's up the turn is worked out by heading and tilt, not through the basis; both are
// exact to the rounding of doubles, so they give the same floats. An up of twice the length takes
// the basis. Zeros come out as +0 but straight up or down, where both take FromToRotation.
TEST(Quaternion, LookRotationWithTheWorldsUpIsTheBasisTurn) {
    std::vector<Vector3> forwards = {
        {0, 0, 1},           {0, 0, -1},        {1, 0, 0},
        {-1, 0, 0},          {0, -1, 5},        {0, 2, -9},
        {-4, 0, 5},          {-4, 0, -5},       {3, -1, 1e-30f},
        {-3, 1e-30f, -0.0f}, {1e-6f, 0, 1e-6f}, {3e37f, -1e37f, -2e37f},
        {0, 1, 1e-5f},       {1e-3f, -1, 0},    {-0.0f, -0.5f, -0.0001f},
    };
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;  // -1..1
    };
    for (int i = 0; i < 20000; ++i) {
        Vector3 f{next() * 10, next() * (i % 3 ? 10.0f : 0.5f), next() * 10};
        if (i % 7 == 0) f.x = 0;
        if (i % 11 == 0) f.y = 0;
        if (i % 13 == 0) f.z = 0;
        forwards.push_back(f);
    }
    for (const Vector3& f : forwards) {
        if (f == Vector3::Zero()) continue;
        Quaternion upright = LookRotation(f), basis = LookRotation(f, Vector3::Up() * 2);
        ASSERT_TRUE(upright.x == basis.x && upright.y == basis.y && upright.z == basis.z && upright.w == basis.w)
            << f.x << ", " << f.y << ", " << f.z;
        if (f.x == 0 && f.z == 0) continue;
        for (float c : {upright.x, upright.y, upright.z, upright.w})
            if (c == 0) EXPECT_FALSE(std::signbit(c)) << f.x << ", " << f.y << ", " << f.z;
    }
}

// One cache asked in turn for the directions of a walk (repeats, the same way at other lengths,
// reversals, up along forward, zero) gives LookRotation's turn for each, bit for bit.
TEST(Quaternion, LookRotationCacheGivesLookRotationsTurnBitForBit) {
    struct Ask {
        Vector3 forward, up;
    };
    const Vector3 up = Vector3::Up();
    const Ask asks[] = {
        {{0, 0, 0.021f}, up},
        {{0, 0, 0.021f}, up},
        {{0, 0, 0.0217f}, up},
        {{0, 0, -0.0217f}, up},
        {{0.3f, 0, 0.4f}, up},
        {{0.6f, 0, 0.8f}, up},
        {{0.6f, 0, 0.8f}, {1, 0, 0}},
        {{0, 2, 0}, up},
        {{0, 5, 0}, up},
        {{0, 5, 0}, up},
        {{0, -1e-3f, 0}, up},
        {{0, -1e-3f, 0}, {0, 0, 0}},
        {{1, 2, 3}, {0, 0, 0}},
        {{0, 0, 0}, up},
        {{1e-12f, 0, 0}, up},
        {{-3, 1e-30f, -0.0f}, up},
        {{-3, 1e-30f, -0.0f}, {0, -1, 0}},
        {{0.3f, 0, 0.4f}, up},
        {{0, 0, 0}, up},
        {{0.3f, 0, 0.4f}, up},
        {{0.3f, 0, 0.4f}, {0, -1, 0}},
        {{0.3f, 0, 0.4f}, up},
        {{0.6f, 0, 0.8f}, up},
        {{0.3f, 0, 0.4f}, up},
    };
    LookRotationCache cache;
    using Bits = std::array<uint32_t, 4>;
    for (size_t i = 0; i < std::size(asks); ++i) {
        const Ask& a = asks[i];
        EXPECT_EQ(std::bit_cast<Bits>(cache(a.forward, a.up)), std::bit_cast<Bits>(LookRotation(a.forward, a.up))) << i;
    }
}

// One cache asked for angles that hold, change, come back and differ only in the zero's sign gives
// Euler's turn for each, bit for bit.
TEST(Quaternion, EulerCacheGivesEulersTurnBitForBit) {
    const Vector3 asks[] = {{0, 0, 0},          {0, 0, 0},    {-0.0f, 0, 0},    {0, 6, 0}, {0, 6, 0},
                            {0, 6.0000005f, 0}, {15, 200, 0}, {15, 200, -0.0f}, {0, 6, 0}, {1e-30f, -720, 359.99f}};
    EulerCache cache;
    using Bits = std::array<uint32_t, 4>;
    for (size_t i = 0; i < std::size(asks); ++i)
        EXPECT_EQ(std::bit_cast<Bits>(cache(asks[i])), std::bit_cast<Bits>(Euler(asks[i]))) << i;
}

TEST(Quaternion, SlerpClampsAndTakesTheShortWay) {
    Quaternion a = Quaternion::Identity(), b = Euler(0, 90, 0);
    EXPECT_TRUE(SameTurn(Slerp(a, b, 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameTurn(Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameTurn(Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameTurn(SlerpUnclamped(a, b, 2.0f), Euler(0, 180, 0)));

    // 350 → 10 passes through 0, not 180; the sign of the target quaternion does not matter.
    Quaternion from = Euler(0, 350, 0), to = Euler(0, 10, 0);
    EXPECT_TRUE(SameTurn(Slerp(from, to, 0.5f), Quaternion::Identity()));
    Quaternion negTo{-to.x, -to.y, -to.z, -to.w};
    EXPECT_TRUE(SameTurn(Slerp(from, negTo, 0.5f), Quaternion::Identity()));
    EXPECT_TRUE(SameTurn(Lerp(from, negTo, 0.5f), Quaternion::Identity()));
    // Nearly equal turns do not blow up.
    EXPECT_TRUE(SameTurn(Slerp(a, Euler(0, 0.001f, 0), 0.5f), Euler(0, 0.0005f, 0)));
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheLimit) {
    Quaternion a = Quaternion::Identity(), b = Euler(0, 90, 0);
    EXPECT_NEAR(Angle(a, b), 90, 1e-3f);
    EXPECT_TRUE(SameTurn(RotateTowards(a, b, 10), Euler(0, 10, 0)));
    EXPECT_EQ(RotateTowards(a, b, 200), b);
    EXPECT_EQ(RotateTowards(b, b, 5), b);
    EXPECT_EQ(Angle(b, b), 0.0f);
    EXPECT_EQ(Angle(b, Quaternion{-b.x, -b.y, -b.z, -b.w}), 0.0f);
    EXPECT_NEAR(Angle(a, Euler(0, 0.05f, 0)), 0.05f, 1e-4f);  // small angles stay accurate
    EXPECT_NEAR(Angle(Euler(0, 350, 0), Euler(0, 10, 0)), 20, 1e-3f);
}

TEST(Quaternion, InverseAndComposition) {
    Quaternion q = Euler(20, 130, -40), p = Euler(-70, 10, 5);
    Vector3 v{1, 2, 3};
    EXPECT_TRUE(SameTurn(q * Inverse(q), Quaternion::Identity()));
    EXPECT_TRUE(Near(Inverse(q) * (q * v), v, 1e-5f));
    EXPECT_TRUE(Near((q * p) * v, q * (p * v), 1e-5f));
    EXPECT_EQ(Inverse(Quaternion{0, 0, 0, 0}), Quaternion::Identity());
    EXPECT_EQ(Normalize(Quaternion{0, 0, 0, 0}), Quaternion::Identity());
    Quaternion n = Normalize(Quaternion{0, 2, 0, 2});
    EXPECT_NEAR(Dot(n, n), 1.0f, 1e-6f);
}

// The inverse is the conjugate over the squared norm, to the last bit (signed zeros too), whether
// the turn is unit to the last bit, a little off it, or far from it.
TEST(Quaternion, InverseIsTheConjugateOverTheNormBitForBit) {
    std::vector<Quaternion> turns{Quaternion::Identity(), {-0.0f, 0.0f, -0.0f, 1},   {0, 0, 0, -1},
                                  {0, 2, 0, 2},           {0.1f, -0.2f, 0.3f, 0.4f}, {1e-20f, 0, 0, 1e-20f}};
    for (int i = 0; i < 200; ++i) {
        float a = static_cast<float>(i);
        turns.push_back(Euler(a * 7.3f, a * 13.1f - 400, a * 3.7f));
        turns.push_back(AngleAxis(a * 1.9f, {0.3f, 1, -a}));
    }
    int unit = 0;
    for (const Quaternion& q : turns) {
        float n = Dot(q, q);
        unit += n == 1.0f;
        Quaternion want{-q.x / n, -q.y / n, -q.z / n, q.w / n};
        Quaternion got = Inverse(q);
        using Bits = std::array<uint32_t, 4>;
        EXPECT_EQ(std::bit_cast<Bits>(got), std::bit_cast<Bits>(want)) << q.x << ' ' << q.y << ' ' << q.z << ' ' << q.w;
    }
    // Both kinds are met.
    EXPECT_GT(unit, 10);
    EXPECT_LT(unit, static_cast<int>(turns.size()) - 10);
}

TEST(Quaternion, FromToRotation) {
    EXPECT_TRUE(Near(FromToRotation(Vector3::Forward(), Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    EXPECT_TRUE(Near(FromToRotation(Vector3{2, 0, 0}, Vector3{0, 0, 5}) * Vector3::Right(), Vector3::Forward()));
    EXPECT_TRUE(Near(FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Forward(), Vector3::Back()));
    EXPECT_TRUE(Near(FromToRotation(Vector3::Up(), Vector3::Down()) * Vector3::Up(), Vector3::Down()));
}

TEST(Quaternion, RotateAroundTurnsPositionAndOrientation) {
    struct Case {
        Vector3 position, point, axis;
        float angle;
        Vector3 expectedPosition;
        Quaternion expectedRotation;
    } cases[] = {
        // A quarter turn about up, clockwise seen from above: in front of the point goes to its right.
        {{0, 0, 5}, {0, 0, 0}, Vector3::Up(), 90, {5, 0, 0}, Euler(0, 90, 0)},
        {{1, 0, 2}, {1, 0, 0}, Vector3::Up(), 180, {1, 0, -2}, Euler(0, 180, 0)},
        {{0, 3, 4}, {0, 3, 0}, Vector3{10, 0, 0}, 90, {0, -1, 0}, Euler(90, 0, 0)},  // axis length ignored
        {{2, 2, 2}, {0, 0, 0}, Vector3::Zero(), 45, {2, 2, 2}, Quaternion::Identity()},
    };
    for (const Case& c : cases) {
        Vector3 p = c.position;
        Quaternion r = Quaternion::Identity();
        RotateAround(p, r, c.point, c.axis, c.angle);
        EXPECT_TRUE(Near(p, c.expectedPosition, 1e-5f));
        EXPECT_TRUE(SameTurn(r, c.expectedRotation));
    }

    // Orbiting keeps an object facing the point it circles.
    Vector3 p{0, 0, -4};
    Quaternion r = Quaternion::Identity();  // looking at the origin along +z
    for (int i = 0; i < 7; ++i) RotateAround(p, r, Vector3::Zero(), Vector3::Up(), 33);
    EXPECT_TRUE(Near(r * Vector3::Forward(), Normalized(-p), 1e-5f));
    EXPECT_NEAR(Magnitude(p), 4, 1e-4f);
}

}  // namespace
}  // namespace carpark
