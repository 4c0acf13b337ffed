// The wheel step alone, without Bullet's own step: cars along a street, their front wheels up on
// a kerb (`kerbs` 1) or all on the ground (0), each wheel's ray and its forces every step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_step.h"

namespace carpark::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A car of two boxes, its wheels children of it; returns its wheels.
void AddCar(Engine& engine, const std::string& name, Vector3 at, std::vector<WheelCollider*>& wheels) {
    auto& car = engine.CreateObject(name);
    car.transform().SetPosition(at);
    car.Add<Rigidbody>().SetMass(1200);
    auto& shell = car.Add<BoxCollider>();
    shell.SetSize({1.8f, 0.5f, 4});
    shell.SetCenter({0, 0.35f, 0});
    auto& cabin = engine.CreateObject(name + "Cabin", &car);
    cabin.transform().SetLocalPosition({0, 0.85f, -0.3f});
    cabin.Add<BoxCollider>().SetSize({1.6f, 0.5f, 2});
    for (int i = 0; i < 4; ++i) {
        auto& o = engine.CreateObject(name + "Wheel" + std::to_string(i), &car);
        o.transform().SetLocalPosition({i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.3f : -1.3f});
        WheelCollider& wheel = o.Add<WheelCollider>();
        wheel.loadSensitivity = 0.1f;
        wheels.push_back(&wheel);
    }
}

void WheelStepOnAStreet(benchmark::State& state) {
    Engine engine;
    auto& physics = engine.System<PhysicsWorld>();
    engine.CreateObject("Ground").Add<PlaneCollider>();
    std::vector<WheelCollider*> wheels;
    for (int i = 0; i < 8; ++i) {
        float z = static_cast<float>(i) * 12;
        auto& kerb = engine.CreateObject("Kerb" + std::to_string(i));
        // Under the front wheels, or beside the car.
        kerb.transform().SetPosition(state.range(0) ? Vector3{0, 0.075f, z + 1.6f} : Vector3{4, 0.075f, z + 1.6f});
        kerb.Add<BoxCollider>().SetSize({state.range(0) ? 6.0f : 2.0f, 0.15f, 1.2f});
        AddCar(engine, "Car" + std::to_string(i), {0, 0.75f, z}, wheels);
    }
    engine.RunFrames(60, kDt);  // settle, the front wheels on the kerbs
    for (size_t i = 0; i < wheels.size(); ++i) wheels[i]->motorTorque = i % 4 >= 2 ? 300.0f : 0.0f;
    WheelScratch scratch;
    PhysicsScene& scene = physics.scene();
    for (auto _ : state) StepWheels(scene, wheels, physics.gravity, kDt, scratch);
    state.counters["per_wheel_ns"] = benchmark::Counter(
        static_cast<double>(wheels.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(WheelStepOnAStreet)->ArgName("kerbs")->Arg(0)->Arg(1);

}  // namespace
}  // namespace carpark::bench
