// The game itself: a minute of the parking course with the car driving, and a minute of the city
// with the chase on, each beside the time Bullet's own steps of the same world take in that minute
// (the floor of the frame: "bullet_ms", and the frame's multiple of it: "x_bullet").
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "police/player_wanted_alert.h"
#include "police/player_wanted_toggle.h"

namespace carpark::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kMinute = 60 * 60;

void ReportFloor(benchmark::State& state, std::chrono::nanoseconds bullet, std::chrono::nanoseconds whole) {
    double iterations = static_cast<double>(state.iterations());
    state.counters["bullet_ms"] = std::chrono::duration<double, std::milli>(bullet).count() / iterations;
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

}  // namespace
}  // namespace carpark::bench
