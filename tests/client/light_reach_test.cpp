// Which lamps reach a mesh's box: never no where the shader would light a point of it, and no
// where a sphere around a long wall would have said yes.
#include "client/light_reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace carpark::client {
namespace {

constexpr float kDegrees = kPi / 180;

Lamp Point(Vector3 at, float range) { return {at, {0, 0, 1}, range, 0}; }
Lamp Spot(Vector3 at, Vector3 direction, float range, float angleDegrees) {
    return {at, Normalized(direction), range, angleDegrees * 0.5f * kDegrees};
}
Mat4 Box(Vector3 at, Vector3 size, Vector3 euler = {}) { return TRS(at, Quaternion::Euler(euler), size); }

// What the lit shader makes of the lamp at p, up to its colour: more than nothing exactly where
// it lights p.
float ShaderLight(const Lamp& lamp, Vector3 p) {
    Vector3 d = lamp.position - p;
    float dist = Magnitude(d);
    float x = dist / lamp.range;
    if (x >= 1) return 0;
    float window = std::clamp(1 - x * x * x * x, 0.0f, 1.0f);
    float attenuation = window * window / (1 + 25 * x * x);
    if (lamp.spotHalfAngle > 0) {
        float c = dist > 0 ? Dot(-d / dist, lamp.direction) : 0;
        float edge0 = std::cos(lamp.spotHalfAngle), edge1 = edge0 + (1 - edge0) * 0.25f;
        float t = std::clamp((c - edge0) / (edge1 - edge0), 0.0f, 1.0f);
        attenuation *= t * t * (3 - 2 * t);
    }
    return attenuation;
}

TEST(LampReachesBox, TheBoxNotItsSphere) {
    // A showroom's back wall, 24 m long, and the lamps around it.
    const Mat4 wall = Box({0, 0, 10}, {24, 6, 0.3f});
    struct Case {
        const char* what;
        Lamp lamp;
        bool reaches;
    } cases[] = {
        {"a point light 4.85 m in front of the wall, 5 m of range", Point({0, 0, 5}, 5), true},
        {"the same with 4.8 m", Point({0, 0, 5}, 4.8f), false},
        {"a point light off the wall's end, within its sphere", Point({15, 0, 14}, 4.5f), false},
        {"a point light inside the wall", Point({3, 1, 10}, 0.5f), true},
        {"a spot facing away from the wall", Spot({0, 5, 7}, {0, -1, -1}, 18, 60), false},
        {"a spot facing the wall", Spot({0, 2, 0}, {0, 0, 1}, 18, 60), true},
        {"a spot along the wall, its cone beside it", Spot({0, 3, 4}, {1, 0, -0.3f}, 18, 40), false},
        {"a spot grazing the wall's end", Spot({14, 0, 6}, {-0.6f, 0, 1}, 18, 40), true},
        {"a spot pointing past the wall's end, out of reach", Spot({14, 0, 6}, {0.6f, 0, 1}, 18, 40), false},
        {"a spot with a cone of 170 degrees, facing along the wall", Spot({0, 0, 8}, {1, 0, 0}, 18, 170), true},
        {"the same facing away", Spot({0, 0, 8}, {0, 0, -1}, 18, 170), false},
        {"a spot facing away, but the wall out of range anyway", Spot({0, 0, -20}, {0, 0, 1}, 18, 60), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LampReachesBox(c.lamp, wall), c.reaches) << c.what;
        // The cases that reach do light some point of the wall (its centre line, front or back).
        if (!c.reaches) continue;
        bool lit = false;
        for (float x = -12; x <= 12 && !lit; x += 0.25f)
            for (float y = -3; y <= 3 && !lit; y += 0.25f)
                for (float z : {9.85f, 10.15f}) lit = lit || ShaderLight(c.lamp, {x, y, z}) > 0;
        EXPECT_TRUE(lit) << c.what;
    }
}

TEST(LampReachesBox, AFlatPlaneAndASkewedBox) {
    // A plane is flat in its own y: a lamp just above it, beyond its range from the top, misses it.
    Mat4 plane = Box({0, 0, 0}, {10, 0, 10});
    EXPECT_FALSE(LampReachesBox(Point({0, 2, 0}, 1.9f), plane));
    EXPECT_TRUE(LampReachesBox(Point({0, 2, 0}, 2.1f), plane));
    // Under a parent's non-uniform scale a turned box is skewed; its sphere answers, never less.
    Mat4 skewed = TRS({}, Quaternion::Identity(), {4, 1, 1}) * Box({}, {1, 1, 1}, {0, 45, 0});
    EXPECT_TRUE(LampReachesBox(Point({0, 0, 1.5f}, 1.2f), skewed));
}

// Random boxes, turned, stretched and skewed, and random lamps: wherever the shader lights a
// point of the box (its corners, its faces, inside), the test must say yes; and it must say no
// often, more often than a sphere around the box would.
TEST(LampReachesBox, NeverNoWhereTheShaderLightsTheBox) {
    std::mt19937 random(24);
    std::uniform_real_distribution<float> unit(0, 1), signedUnit(-1, 1);
    auto vector = [&](float scale) {
        return Vector3{signedUnit(random), signedUnit(random), signedUnit(random)} * scale;
    };
    int noes = 0, sphereNoes = 0;
    constexpr int kCases = 3000;
    for (int i = 0; i < kCases; ++i) {
        Vector3 size{0.2f + 20 * unit(random) * unit(random), 0.2f + 6 * unit(random),
                     0.05f + 20 * unit(random) * unit(random)};
        if (i % 10 == 0) size.y = 0;  // a plane
        Mat4 model = Box(vector(10), size, vector(180));
        if (i % 7 == 0) model = TRS({}, Quaternion::Identity(), {1 + 2 * unit(random), 1, 1}) * model;  // skewed
        float range = 1 + 20 * unit(random);
        Lamp lamp = i % 3 == 0 ? Point(vector(20), range)
                               : Spot(vector(20), vector(1) + Vector3{0, -0.01f, 0}, range, 10 + 150 * unit(random));
        bool reaches = LampReachesBox(lamp, model);
        noes += !reaches;
        // The sphere the renderer tries first.
        Vector3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        sphereNoes += Magnitude(centre - lamp.position) - BoxRadius(model) >= lamp.range;
        if (reaches) continue;
        constexpr int kSteps = 8;
        for (int a = 0; a <= kSteps; ++a)
            for (int b = 0; b <= kSteps; ++b)
                for (int c = 0; c <= kSteps; ++c) {
                    float l[3] = {static_cast<float>(a) / kSteps - 0.5f, static_cast<float>(b) / kSteps - 0.5f,
                                  static_cast<float>(c) / kSteps - 0.5f};
                    auto row = [&](int r) {
                        return model.at(r, 0) * l[0] + model.at(r, 1) * l[1] + model.at(r, 2) * l[2] + model.at(r, 3);
                    };
                    Vector3 p{row(0), row(1), row(2)};
                    ASSERT_EQ(ShaderLight(lamp, p), 0.0f)
                        << "case " << i << ": lit at " << l[0] << "," << l[1] << "," << l[2] << " of the box; lamp at "
                        << lamp.position.x << "," << lamp.position.y << "," << lamp.position.z << " range "
                        << lamp.range << " half angle " << lamp.spotHalfAngle << " dist "
                        << Magnitude(p - lamp.position);
                }
    }
    EXPECT_GT(noes, kCases / 4);
    EXPECT_GT(noes, sphereNoes + kCases / 20);
}

}  // namespace
}  // namespace carpark::client
