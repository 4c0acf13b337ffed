#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace carpark {
namespace {

std::array<uint32_t, 3> Bits(Vector3 v) { return std::bit_cast<std::array<uint32_t, 3>>(v); }
std::array<uint32_t, 4> Bits(Quaternion q) { return std::bit_cast<std::array<uint32_t, 4>>(q); }

// The point in a transform's space worked out level by level from the root down, dividing by every
// scale component that is not 0: what the host's walk up the parents must give, bit for bit.
Vector3 Reference(const Transform& t, Vector3 world) {
    Vector3 p = t.parent() ? Reference(*t.parent(), world) : world;
    Vector3 q = Inverse(t.LocalRotation()) * (p - t.LocalPosition());
    Vector3 s = t.LocalScale();
    return {s.x == 0 ? 0.0f : q.x / s.x, s.y == 0 ? 0.0f : q.y / s.y, s.z == 0 ? 0.0f : q.z / s.z};
}

TEST(TransformInverseTransformPoint, MatchesTheDivisionAtEveryLevelBitForBit) {
    Engine engine;
    Transform& root = engine.CreateObject("Root").transform();
    Transform& mid = engine.CreateObject("Mid", &root.object()).transform();
    Transform& leaf = engine.CreateObject("Leaf", &mid.object()).transform();
    struct Case {
        Vector3 rootScale, midScale, leafScale;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {{2, 1, 1}, {1, 0.5f, 1}, {1, 1, 3}},
        {{1, 1, 1}, {0, 1, -1}, {1, 1, 1}},
        {{-1, 1, 0.1f}, {1, 1, 1}, {0.3f, 0, 1}},
    };
    const Vector3 points[] = {
        {0, 0, 0}, {-0.0f, 0, -0.0f}, {1.5f, -2.25f, 1e-7f}, {-300, 12, 77.7f}, {1e30f, 0, -1e-30f}};
    for (const Case& c : cases) {
        root.SetLocalScale(c.rootScale);
        mid.SetLocalScale(c.midScale);
        leaf.SetLocalScale(c.leafScale);
        for (int turn = 0; turn < 3; ++turn) {
            float a = 37.0f * static_cast<float>(turn);
            root.SetLocalRotation(Quaternion::Euler(a, -2 * a, 0.5f * a));
            root.SetLocalPosition({a, 1, -a});
            mid.SetLocalRotation(Quaternion::Euler(0, a + 10, 0));
            mid.SetLocalPosition({0.3f, -a, 2});
            leaf.SetLocalPosition({-1, 0, a});
            for (Vector3 p : points)
                EXPECT_EQ(Bits(leaf.InverseTransformPoint(p)), Bits(Reference(leaf, p)))
                    << c.midScale.x << ' ' << turn << ' ' << p.x;
        }
    }
}

// A chain longer than the walk gathers at once (a dozen turned, scaled levels) still gives the
// division at every level from the root down, bit for bit, at every depth.
TEST(TransformInverseTransformPoint, DeepChainsMatchTheDivisionAtEveryLevelBitForBit) {
    Engine engine;
    std::vector<Transform*> chain{&engine.CreateObject("L0").transform()};
    for (int i = 1; i < 12; ++i)
        chain.push_back(&engine.CreateObject("L" + std::to_string(i), &chain.back()->object()).transform());
    for (size_t i = 0; i < chain.size(); ++i) {
        const float a = 17.0f * static_cast<float>(i);
        chain[i]->SetLocalRotation(Quaternion::Euler(a, 3 - a, 0.25f * a));
        chain[i]->SetLocalPosition({0.5f * a, -1, 2});
        chain[i]->SetLocalScale(i % 3 == 0 ? Vector3{1, 1, 1} : Vector3{1.5f, 1, i % 2 ? 0.0f : 0.7f});
    }
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -2.25f, 1e-7f}, {-300, 12, 77.7f}};
    for (size_t depth = 0; depth < chain.size(); ++depth)
        for (Vector3 p : points)
            EXPECT_EQ(Bits(chain[depth]->InverseTransformPoint(p)), Bits(Reference(*chain[depth], p))) << depth;
}

// Two cameras side by side under a turned, scaled parent, one looking through a cache of its last
// turn: for targets that hold, move, come back, sit on the camera and lie straight above it, both
// end up turned the same, bit for bit.
TEST(TransformLookAt, ThroughACacheTurnsAsWithoutBitForBit) {
    Engine engine;
    Transform& rig = engine.CreateObject("Rig").transform();
    rig.SetLocalRotation(Quaternion::Euler(10, 200, -5));
    rig.SetLocalScale({1, 2, 0.5f});
    Transform& plain = engine.CreateObject("Plain", &rig.object()).transform();
    Transform& kept = engine.CreateObject("Kept", &rig.object()).transform();
    struct Step {
        Vector3 position, target, up;
    };
    const Vector3 up = Vector3::Up();
    const Step steps[] = {
        {{0, 1, 0}, {5, 0, 5}, up},  {{0, 1, 0}, {5, 0, 5}, up},        {{0, 1, 0}, {5, 0, 5.0001f}, up},
        {{0, 1, 0}, {5, 0, 5}, up},  {{0, 1, 0}, {5, 0, 5}, {1, 0, 0}}, {{0, 1, 0}, {5, 0, 5}, up},
        {{2, 1, 0}, {7, 0, 5}, up},  {{2, 1, 0}, {2, 1, 0}, up},        {{2, 1, 0}, {7, 0, 5}, up},
        {{2, 1, 0}, {2, 9, 0}, up},  {{2, 1, 0}, {2, 9, 0}, up},        {{-0.0f, 0, 0}, {0, 0, -3}, up},
        {{0, 0, 0}, {0, 0, -3}, up}, {{1e-8f, 0, 0}, {0, 0, -3}, up},
    };
    LookRotationCache turns;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        plain.SetPosition(s.position);
        kept.SetPosition(s.position);
        plain.LookAt(s.target, s.up);
        kept.LookAt(s.target, s.up, turns);
        EXPECT_EQ(Bits(kept.LocalRotation()), Bits(plain.LocalRotation())) << i;
    }
}

}  // namespace
}  // namespace carpark
