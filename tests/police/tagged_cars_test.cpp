#include "police/tagged_cars.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/rigidbody.h"

namespace carpark {
namespace {

std::vector<const Rigidbody*> Bodies(TaggedCars& cars) {
    std::vector<const Rigidbody*> out;
    for (const TaggedCars::Car& car : cars.Of("Police")) out.push_back(car.body);
    return out;
}

// Each car's body is the one a lookup on the object finds now, step after step, while bodies are
// replaced, added and taken away, and objects go and new ones come in their place.
TEST(TaggedCarsTest, EachCarsBodyIsTheObjectsBodyNow) {
    Engine engine;
    TaggedCars& cars = engine.System<TaggedCars>();
    auto next = [&] {
        engine.Frame(0.02f);
        cars.OnPhysicsSimulate(0.02f);
    };
    SceneObject& a = engine.CreateObject("A").Tagged("Police");
    SceneObject& b = engine.CreateObject("B").Tagged("Police");
    SceneObject* c = &engine.CreateObject("C").Tagged("Police");
    Rigidbody* bodyA = &a.Add<Rigidbody>();
    Rigidbody& bodyC = c->Add<Rigidbody>();
    EXPECT_EQ(Bodies(cars), (std::vector<const Rigidbody*>{bodyA, nullptr, &bodyC}));

    // A's body is being replaced, B gains one.
    next();
    engine.Destroy(*bodyA);
    Rigidbody& newA = a.Add<Rigidbody>();
    Rigidbody& bodyB = b.Add<Rigidbody>();
    EXPECT_EQ(Bodies(cars), (std::vector<const Rigidbody*>{&newA, &bodyB, &bodyC}));

    // C goes, and the objects made after it carry their own bodies or none.
    next();
    engine.Destroy(*c);
    next();
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = engine.CreateObject("D").Tagged("Police");
        std::vector<const Rigidbody*> want{&newA, &bodyB, nullptr};
        if (i % 2) want.back() = &o.Add<Rigidbody>();
        EXPECT_EQ(Bodies(cars), want) << i;
        engine.Destroy(o);
        next();
    }
    // B's body is taken away.
    engine.Destroy(bodyB);
    next();
    EXPECT_EQ(Bodies(cars), (std::vector<const Rigidbody*>{&newA, nullptr}));
}

}  // namespace
}  // namespace carpark
