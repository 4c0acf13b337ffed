// The spot's footprint check against the plain walk of every corner of the car's box into the
// spot's space, over cars and spots posed anew each time under tilted, scaled parents: the
// answer a far car gets by its bounds must be the walk's answer, and the spot's kept pose must
// follow every change above it.
#include "parking/parked_in_spot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace carpark {
namespace {

struct Walk {
    // Every corner must land inside the rectangle; tried in a fixed order, which changes nothing.
    static bool Inside(const SceneObject& car, const ParkedInSpot& spot) {
        const BoxCollider* box = car.Get<BoxCollider>();
        Vector3 c = box->center(), h = box->size() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            Vector3 corner{c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)};
            Vector3 local = spot.transform().InverseTransformPoint(car.transform().TransformPoint(corner));
            if (std::fabs(local.x) > spot.size.x * 0.5f || std::fabs(local.z) > spot.size.y * 0.5f) return false;
        }
        return true;
    }
};

// A small fixed generator: the same poses on every machine.
struct Numbers {
    uint64_t state;
    float Next(float lo, float hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
    }
};

TEST(ParkedInSpotTest, FootprintMatchesTheWalkOfEveryCornerWhereverTheCarAndTheSpotAre) {
    Engine engine;
    auto& courses = engine.CreateObject("Courses");
    auto& course = engine.CreateObject("Course", &courses);
    auto& spotObject = engine.CreateObject("Spot", &course);
    auto& spot = spotObject.Add<ParkedInSpot>();
    spot.size = {3, 5.8f};
    auto& carParent = engine.CreateObject("Carrier");
    auto& car = engine.CreateObject("Car", &carParent);
    auto& box = car.Add<BoxCollider>();
    box.SetSize({1.8f, 1.4f, 4.2f});
    box.SetCenter({0, 0.7f, 0.1f});

    Numbers n{42};
    int inside = 0, outside = 0, nearMiss = 0;
    for (int i = 0; i < 20000; ++i) {
        SCOPED_TRACE(i);
        // Every few cases the chain above the spot changes, scale and tilt included; in between
        // only the car moves, so the spot's kept pose is used again.
        if (i % 7 == 0) {
            bool scaled = i % 3 == 0;
            courses.transform().SetLocalPosition({n.Next(-50, 50), n.Next(-2, 2), n.Next(-50, 50)});
            courses.transform().SetLocalRotation(Quaternion::Euler(n.Next(-5, 5), n.Next(-180, 180), n.Next(-5, 5)));
            courses.transform().SetLocalScale(scaled ? Vector3{n.Next(0.5f, 2), 1, n.Next(0.5f, 2)} : Vector3::One());
            course.transform().SetLocalPosition({n.Next(-20, 20), 0, n.Next(-20, 20)});
            course.transform().SetLocalRotation(Quaternion::Euler(0, n.Next(-180, 180), 0));
            spotObject.transform().SetLocalPosition({n.Next(-5, 5), 0, n.Next(-5, 5)});
            spotObject.transform().SetLocalRotation(Quaternion::Euler(0, n.Next(-180, 180), 0));
            spotObject.transform().SetLocalScale(i % 5 == 0 ? Vector3{1.1f, 1, 0.9f} : Vector3::One());
            carParent.transform().SetLocalRotation(Quaternion::Euler(n.Next(-3, 3), 0, n.Next(-3, 3)));
            carParent.transform().SetLocalScale(i % 11 == 0 ? Vector3{1.2f, 1, 1.2f} : Vector3::One());
        }
        // The car mostly near the spot, where the corners cross its sides, sometimes far off.
        float reach = i % 4 == 0 ? 40.0f : i % 4 == 1 ? 1.0f : 4.0f;
        Vector3 at = spotObject.transform().TransformPoint({n.Next(-reach, reach), 0, n.Next(-reach, reach)});
        car.transform().SetPosition(at);
        float yaw = i % 2 ? n.Next(-12, 12) : n.Next(-180, 180);
        car.transform().SetRotation(spotObject.transform().Rotation() *
                                    Quaternion::Euler(n.Next(-4, 4), yaw, n.Next(-4, 4)));

        bool expected = Walk::Inside(car, spot);
        ASSERT_EQ(spot.Inside(car), expected);
        (expected ? inside : outside) += 1;
        // Asked again, with nothing or one thing changed: the answer kept must follow each.
        switch (i % 5) {
            case 0: break;
            case 1: box.SetCenter({0, 0.7f, n.Next(-0.5f, 0.5f)}); break;
            case 2: spot.size = {n.Next(2.5f, 3.5f), n.Next(5, 6.5f)}; break;
            case 3: carParent.transform().SetLocalPosition({n.Next(-0.3f, 0.3f), 0, n.Next(-0.3f, 0.3f)}); break;
            case 4: course.transform().SetLocalScale(i % 10 == 4 ? Vector3{1.05f, 1, 1} : Vector3::One()); break;
        }
        ASSERT_EQ(spot.Inside(car), Walk::Inside(car, spot)) << "again, change " << i % 5;
        Vector3 local = spotObject.transform().InverseTransformPoint(car.transform().Position());
        nearMiss += !expected && std::fabs(local.x) < 3 && std::fabs(local.z) < 5;
    }
    // Deeper than the spot keeps levels for: the walk of the transforms themselves.
    SceneObject* above = &courses;
    for (int level = 0; level < 9; ++level) above = &engine.CreateObject("Deeper", above);
    spotObject.transform().SetParent(&above->transform(), false);
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        above->transform().SetLocalRotation(Quaternion::Euler(0, n.Next(-180, 180), 0));
        car.transform().SetPosition(spotObject.transform().TransformPoint({n.Next(-2, 2), 0, n.Next(-2, 2)}));
        car.transform().SetRotation(spotObject.transform().Rotation() * Quaternion::Euler(0, n.Next(-8, 8), 0));
        ASSERT_EQ(spot.Inside(car), Walk::Inside(car, spot));
    }
    // The cases reach both answers, and many of the outside ones lie by the rectangle's sides.
    EXPECT_GT(inside, 500);
    EXPECT_GT(nearMiss, 2000);
}

}  // namespace
}  // namespace carpark
