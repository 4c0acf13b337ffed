// Physics: ray tests and steps in a city-sized scene of 2,000 static colliders and 50 bodies (and
// in smaller ones, to show how the cost grows with the scene).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace carpark {
namespace {

constexpr int kStaticColliders = 2000;  // a ground plane and a grid of boxes
constexpr int kBodies = 50;
constexpr int kRays = 1000;
constexpr float kSpacing = 4;
constexpr int kGrid = 45;  // 45 x 45 cells hold 2,000; larger grids are square

struct Ray {
    Vector3 origin, direction;
};

struct City {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    PhysicsWorld& physics = engine->System<PhysicsWorld>();
    std::vector<Ray> rays;

    explicit City(int staticColliders) {
        int grid = kGrid;
        while (grid * grid < staticColliders) ++grid;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0, 1);
        engine->CreateObject("Ground").Add<PlaneCollider>();
        for (int i = 0; i < staticColliders - 1; ++i) {
            auto& o = engine->CreateObject("Block");
            o.transform().SetPosition({(i % grid) * kSpacing, 1, (i / grid) * kSpacing});
            auto& box = o.Add<BoxCollider>();
            box.SetSize({1 + unit(random), 2, 1 + unit(random)});
        }
        // Bodies rest on the ground between the blocks.
        for (int i = 0; i < kBodies; ++i) {
            auto& o = engine->CreateObject("Crate");
            o.transform().SetPosition(
                {(i % 10) * kSpacing * 4 + kSpacing / 2, 0.5f, (i / 10) * kSpacing * 8 + kSpacing / 2});
            o.Add<BoxCollider>();
            o.Add<Rigidbody>();
        }
        float extent = kGrid * kSpacing;
        for (int i = 0; i < kRays; ++i) {
            Vector3 origin{unit(random) * extent, 0.2f + unit(random) * 4, unit(random) * extent};
            Vector3 direction{unit(random) - 0.5f, -unit(random) * 0.2f, unit(random) - 0.5f};
            rays.push_back({origin, direction});
        }
        for (int i = 0; i < 100; ++i) engine->Frame(0.02f);  // the crates settle
    }
};

City& Scene(int staticColliders) {
    static std::map<int, std::unique_ptr<City>> cities;
    auto& city = cities[staticColliders];
    if (!city) city = std::make_unique<City>(staticColliders);
    return *city;
}

// 1,000 different rays in turn, 50 m long, most of them hitting a block, a crate or the ground.
void BM_Raycast_50Bodies(benchmark::State& state) {
    City& city = Scene(static_cast<int>(state.range(0)));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = city.rays[i++ % city.rays.size()];
        RaycastHit hit;
        hits += city.physics.Raycast(r.origin, r.direction, 50, &hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast_50Bodies)->ArgName("static_colliders")->Arg(12)->Arg(500)->Arg(kStaticColliders);

void BM_PhysicsStep_2000Colliders_50Bodies(benchmark::State& state) {
    City& city = Scene(kStaticColliders);
    for (auto _ : state) city.physics.OnPhysicsSimulate(0.02f);
}
BENCHMARK(BM_PhysicsStep_2000Colliders_50Bodies)->Unit(benchmark::kMicrosecond);

// A whole frame with one step while the 50 crates rest: what the static colliders add to it.
void BM_Frame_StaticColliders_50Bodies(benchmark::State& state) {
    City& city = Scene(static_cast<int>(state.range(0)));
    for (auto _ : state) city.engine->Frame(0.02f);
}
BENCHMARK(BM_Frame_StaticColliders_50Bodies)
    ->ArgName("static_colliders")
    ->Arg(1000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond);

// 800 crates asleep on the ground, 2 m apart: their cost each a frame ("per_crate").
void BM_Frame_RestingCrates(benchmark::State& state) {
    constexpr int kCrates = 800;
    Engine engine;
    engine.CreateObject("Ground").Add<PlaneCollider>();
    for (int i = 0; i < kCrates; ++i) {
        auto& o = engine.CreateObject("Crate");
        o.transform().SetPosition({(i % 40) * 2.0f, 0.5f, (i / 40) * 2.0f});
        o.Add<BoxCollider>();
        o.Add<Rigidbody>();
    }
    for (int i = 0; i < 300; ++i) engine.Frame(0.02f);  // they settle and fall asleep
    auto& physics = engine.System<PhysicsWorld>();
    auto bulletBefore = physics.bulletStepTime();
    for (auto _ : state) engine.Frame(0.02f);
    state.counters["per_crate"] = benchmark::Counter(
        kCrates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    double bulletNs = std::chrono::duration<double, std::nano>(physics.bulletStepTime() - bulletBefore).count();
    state.counters["bullet_per_crate_ns"] = bulletNs / static_cast<double>(state.iterations()) / kCrates;
}
BENCHMARK(BM_Frame_RestingCrates)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace carpark
