// The host's frame against the machine's floor, and the object model's costs: dispatch, behaviours
// without hooks, spawn-and-destroy churn, one destroy in a large scene, lookups and scene builds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/moving_obstacle.h"
#include "platform/core/engine.h"

namespace carpark::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Obstacle : public Behaviour {
public:
    Legs legs;

protected:
    void OnFrame() override { transform().SetLocalPosition(legs.Advance(engine().time.deltaTime)); }
};

class Idle : public Behaviour {};

// Cost per object of one frame, next to the frame's own time.
void PerObject(benchmark::State& state, int64_t objects, const char* name = "per_object") {
    state.counters[name] = benchmark::Counter(
        static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Floor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<FloorMover>> movers;
    for (int i = 0; i < n; ++i) movers.emplace_back(NewFloorMover(i));
    for (auto& m : movers) m->Update(kDt);
    for (auto _ : state)
        for (auto& m : movers) m->Update(kDt);
    PerObject(state, n, "per_update");
}
BENCHMARK(Floor)->Arg(1000)->Arg(10000)->Arg(100000);

void MovingObstacles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < n; ++i) engine.CreateObject("Obstacle").Add<Obstacle>().legs = LegsFor(i);
    engine.Frame(kDt);
    for (auto _ : state) engine.Frame(kDt);
    PerObject(state, n, "per_update");
}
BENCHMARK(MovingObstacles)->Arg(1000)->Arg(10000)->Arg(100000);

void BehavioursWithoutHooks(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < n; ++i) engine.CreateObject("Idle").Add<Idle>();
    engine.Frame(kDt);
    for (auto _ : state) engine.Frame(kDt);
    PerObject(state, n);
}
BENCHMARK(BehavioursWithoutHooks)->Arg(10000)->Arg(100000);

std::string UniqueName(long long i) { return "Projectile " + std::to_string(i); }

// 100 uniquely named objects spawned and 100 destroyed a frame, after `range(0)` names have come
// and gone: the cost per object stays flat however many names were used before.
void SpawnAndDestroyChurn(benchmark::State& state) {
    constexpr int kPerFrame = 100;
    Engine engine;
    long long next = 0;
    std::vector<SceneObject*> live;
    auto frame = [&] {
        for (SceneObject* o : live) engine.Destroy(*o);
        live.clear();
        for (int i = 0; i < kPerFrame; ++i) {
            SceneObject& o = engine.CreateObject(UniqueName(next++));
            o.Add<Idle>();
            live.push_back(&o);
        }
        engine.Frame(kDt);
    };
    while (next < state.range(0)) frame();
    for (auto _ : state) frame();
    PerObject(state, kPerFrame);
}
BENCHMARK(SpawnAndDestroyChurn)->Arg(0)->Arg(100000)->Iterations(10000);

// A scene of 10,000 idle objects; with one destroyed (and one spawned to keep the count) a frame.
struct IdleScene {
    Engine engine;
    long long next = 0;
    explicit IdleScene(int n) {
        for (int i = 0; i < n; ++i) engine.CreateObject(UniqueName(next++)).Add<Idle>();
        engine.Frame(kDt);
    }
};

void FrameOf10000(benchmark::State& state) {
    IdleScene scene(10000);
    for (auto _ : state) scene.engine.Frame(kDt);
}
BENCHMARK(FrameOf10000);

void FrameOf10000WithOneDestroy(benchmark::State& state) {
    IdleScene scene(10000);
    SceneObject* victim = &scene.engine.CreateObject(UniqueName(scene.next++));
    for (auto _ : state) {
        scene.engine.Destroy(*victim);
        victim = &scene.engine.CreateObject(UniqueName(scene.next++));
        victim->Add<Idle>();
        scene.engine.Frame(kDt);
    }
}
BENCHMARK(FrameOf10000WithOneDestroy);

// The same with behaviours that have frame hooks: the destroy's share is the difference between
// the two.
struct MovingScene {
    Engine engine;
    long long next = 0;
    SceneObject& Spawn() {
        SceneObject& o = engine.CreateObject(UniqueName(next));
        o.Add<Obstacle>().legs = LegsFor(static_cast<int>(next++));
        return o;
    }
    MovingScene() {
        for (int i = 0; i < 10000; ++i) Spawn();
        engine.Frame(kDt);
    }
};

void FrameOf10000Moving(benchmark::State& state) {
    MovingScene scene;
    for (auto _ : state) scene.engine.Frame(kDt);
}
BENCHMARK(FrameOf10000Moving);

void FrameOf10000MovingWithOneDestroy(benchmark::State& state) {
    MovingScene scene;
    SceneObject* victim = &scene.Spawn();
    scene.engine.Frame(kDt);
    for (auto _ : state) {
        scene.engine.Destroy(*victim);
        victim = &scene.Spawn();
        scene.engine.Frame(kDt);
    }
}
BENCHMARK(FrameOf10000MovingWithOneDestroy);

// The destroy alone: a started behaviour with frame hooks among 10,000 moving ones, the frame it
// is destroyed in against the plain frame just before, both timed in the same run so the machine's
// load falls on both ("destroy_us" is the difference; spawning it is not timed).
void DestroyOneAmong10000Moving(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    MovingScene scene;
    Clock::duration plain{0}, withDestroy{0};
    for (auto _ : state) {
        SceneObject* victim = &scene.Spawn();
        scene.engine.Frame(kDt);  // started: its hooks run from here on
        auto t0 = Clock::now();
        scene.engine.Frame(kDt);
        auto t1 = Clock::now();
        scene.engine.Destroy(*victim);
        scene.engine.Frame(kDt);
        auto t2 = Clock::now();
        plain += t1 - t0;
        withDestroy += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["destroy_us"] = std::chrono::duration<double, std::micro>(withDestroy - plain).count() /
                                   static_cast<double>(state.iterations());
}
BENCHMARK(DestroyOneAmong10000Moving)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// 10,000 objects under 100 tags with 30-character names.
struct LookupScene {
    Engine engine;
    std::vector<std::string> names;
    LookupScene() {
        for (int i = 0; i < 10000; ++i) {
            std::string name = "Parked car on lane " + std::to_string(i % 100) + ", bay " + std::to_string(i);
            name.resize(30, '.');
            names.push_back(name);
            SceneObject& o = engine.CreateObject(name);
            o.SetTag("Tag" + std::to_string(i % 100));
            if (i % 10 == 0) o.Add<Obstacle>();
            o.Add<Idle>();
        }
        engine.Frame(kDt);
    }
};

void FindByTag(benchmark::State& state) {
    LookupScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.engine.FindWithTag("Tag42"));
}
BENCHMARK(FindByTag);

void FindAllByTag(benchmark::State& state) {
    LookupScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.engine.FindAllWithTag("Tag42"));
}
BENCHMARK(FindAllByTag);

void FindByName(benchmark::State& state) {
    LookupScene scene;
    std::string_view name = scene.names[4242];
    for (auto _ : state) benchmark::DoNotOptimize(scene.engine.Find(name));
}
BENCHMARK(FindByName);

void FindFirstByType(benchmark::State& state) {
    LookupScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.engine.FindFirst<Obstacle>());
}
BENCHMARK(FindFirstByType);

void FindAllByType(benchmark::State& state) {
    LookupScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.engine.FindAll<Obstacle>());
}
BENCHMARK(FindAllByType);

// Replacing a scene of 10,000 objects by a fresh copy of itself.
void SceneBuildOf10000(benchmark::State& state) {
    Engine engine;
    engine.scenes().Register("Field", [](SceneBuilder& s) {
        SceneObject& root = s.Object("Field");
        for (int i = 0; i < 10000; ++i) s.Object("Obstacle", root).Add<Obstacle>().legs = LegsFor(i);
    });
    for (auto _ : state) {
        engine.LoadScene("Field");
        engine.Frame(kDt);
    }
    PerObject(state, 10000);
}
BENCHMARK(SceneBuildOf10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace carpark::bench
