// The game itself: a minute of the parking course with the car driving, and a minute of the city
// with the chase on, each beside the time Bullet's own steps of the same world take in that minute
// (the floor of the frame: "bullet_ms", the frame's multiple of it: "x_bullet", and the rest, our
// own work: "own_ms").
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/game.h"
#include "content/police_units.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "police/police_car_with_patrol.h"
#include "police/player_wanted_alert.h"
#include "police/player_wanted_toggle.h"

namespace carpark::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kMinute = 60 * 60;

void ReportFloor(benchmark::State& state, std::chrono::nanoseconds bullet, std::chrono::nanoseconds whole) {
    double iterations = static_cast<double>(state.iterations());
    state.counters["bullet_ms"] = std::chrono::duration<double, std::milli>(bullet).count() / iterations;
    // Our own share on its own: the ratio also moves with how much Bullet has to do in the minute,
    // which a last-bit change in the car's path can alter (a hit sooner or later).
    state.counters["own_ms"] = std::chrono::duration<double, std::milli>(whole - bullet).count() / iterations;
    state.counters["x_bullet"] = static_cast<double>(whole.count()) / static_cast<double>(bullet.count());
}

// The scene's first second (the car spawning, the navigation mesh baked for it, the chase
// starting) is its loading and is not timed; the minute after it is.
template <class Start, class Minute>
void TimedMinutes(benchmark::State& state, const char* scene, Start start, Minute minute) {
    std::chrono::nanoseconds bullet{0}, whole{0};
    std::unique_ptr<Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();  // building the scene and tearing the last one down are not timed
        engine = std::make_unique<Engine>();
        RegisterGame(*engine);
        engine->LoadScene(scene);
        engine->Frame(kDt);
        start(*engine);
        engine->RunFrames(60, kDt);
        auto bulletBefore = engine->System<PhysicsWorld>().bulletStepTime();
        state.ResumeTiming();
        auto begin = std::chrono::steady_clock::now();
        minute(*engine);
        whole += std::chrono::steady_clock::now() - begin;
        bullet += engine->System<PhysicsWorld>().bulletStepTime() - bulletBefore;
    }
    ReportFloor(state, bullet, whole);
}

void DaySceneMinuteDriving(benchmark::State& state) {
    TimedMinutes(
        state, "Day_Scene", [](Engine& engine) { engine.input.SetAxis("Vertical", 1); },
        [](Engine& engine) { engine.RunFrames(kMinute, kDt); });
}
BENCHMARK(DaySceneMinuteDriving)->Unit(benchmark::kMillisecond);

// The car drives off with the police after it; a chase that ends is started again at once.
void SceneMorningMinuteChase(benchmark::State& state) {
    TimedMinutes(
        state, "Scene_Morning",
        [](Engine& engine) {
            engine.input.SetAxis("Vertical", 1);
            PlayerWantedToggle::SetWanted(engine, true);
        },
        [](Engine& engine) {
            for (int second = 0; second < 60; ++second) {
                if (!PlayerWantedAlert::isPlayerWanted) PlayerWantedToggle::SetWanted(engine, true);
                engine.RunFrames(60, kDt);
            }
        });
}
BENCHMARK(SceneMorningMinuteChase)->Unit(benchmark::kMillisecond);

// The city's chase with `range(0)` police cars more, on the roads of the second ring round the
// plaza (81 m out), their patrol that ring: "per_police_car" is the frame's cost over the city's
// own chase, shared out among them.
constexpr float kSecondRing = 81;  // the city's ring road (27 m) and one block and road (54 m) more

void ChaseFrameWithMorePolice(benchmark::State& state) {
    const int extra = static_cast<int>(state.range(0));
    Engine engine;
    RegisterGame(engine);
    SceneBuildFn city = engine.scenes().Find("Scene_Morning")->build;
    engine.scenes().Register("Scene_Morning_Police", [city, extra](SceneBuilder& scene) {
        city(scene);
        auto& points = scene.Object("BenchPatrolPoints");
        const float r = kSecondRing;
        const std::vector<Vector3> ring{{-r, 0, r}, {r, 0, r}, {r, 0, -r}, {-r, 0, -r}};
        for (int i = 0; i < extra; ++i) {
            float side = i % 2 ? r : -r;
            float along = -r + 8.0f * static_cast<float>(i / 2 + 1);
            AddPoliceCar(scene, "BenchPolice" + std::to_string(i), {side, 0.1f, along}, 0, ring, points);
        }
    });
    engine.LoadScene("Scene_Morning_Police");
    engine.RunFrames(60, kDt);
    for (PoliceCarWithPatrol* p : engine.FindAll<PoliceCarWithPatrol>(true)) p->SetEnabled(true);
    engine.input.SetAxis("Vertical", 1);
    PlayerWantedToggle::SetWanted(engine, true);
    engine.RunFrames(60, kDt);
    auto bulletBefore = engine.System<PhysicsWorld>().bulletStepTime();
    for (auto _ : state) {
        if (!PlayerWantedAlert::isPlayerWanted) PlayerWantedToggle::SetWanted(engine, true);
        engine.Frame(kDt);
    }
    auto bullet = engine.System<PhysicsWorld>().bulletStepTime() - bulletBefore;
    state.counters["bullet_us"] = std::chrono::duration<double, std::micro>(bullet).count() /
                                  static_cast<double>(state.iterations());
    PlayerWantedToggle::SetWanted(engine, false);
}
BENCHMARK(ChaseFrameWithMorePolice)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace carpark::bench
