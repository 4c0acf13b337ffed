#pragma once
// Where the objects of a tag stand in the current physics step, gathered once for every driver
// that keeps its distance behind them: one walk of the tag and of their poses a step, not one for
// each driver. Each is checked again where it is used (destroyed or deactivated since).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/kept_component.h"
#include "platform/core/ref.h"
#include "platform/math/vector.h"

namespace carpark {

class Rigidbody;

class TaggedCars : public HostSystem {
public:
    explicit TaggedCars(Engine& engine) : engine_(engine) {}

    struct Car {
        const SceneObject* object = nullptr;
        Vector3 position;
        const Rigidbody* body = nullptr;  // on the object itself, if any
    };
    // The active objects with the tag, in the tag's order, as they were when first asked for in
    // this step.
    const std::vector<Car>& Of(std::string_view tag);

    void OnPhysicsSimulate(float) override { ++step_; }  // they move in the simulation

private:
    struct Gathered {
        std::string tag;
        long long step = -1;
        std::vector<Car> cars;
        // The body found for each car last time: kept while the same object stands at that place
        // in the tag's order and the body lives.
        std::vector<KeptComponent<Rigidbody>> bodies;
    };
    static const Rigidbody* BodyOf(Gathered& g, size_t i, const SceneObject& o);
    Engine& engine_;
    std::vector<Gathered> tags_;
    long long step_ = 0;
};

}  // namespace carpark
