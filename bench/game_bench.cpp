// The game itself: a minute of the parking course with the car driving.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/game.h"
#include "platform/core/engine.h"

namespace carpark::bench {
namespace {

void DaySceneMinuteDriving(benchmark::State& state) {
    constexpr float kDt = 1.0f / 60.0f;
    std::unique_ptr<Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();  // building the scene and tearing the last one down are not timed
        engine = std::make_unique<Engine>();
        RegisterGame(*engine);
        engine->LoadScene("Day_Scene");
        engine->Frame(kDt);
        engine->input.SetAxis("Vertical", 1);
        state.ResumeTiming();
        engine->RunFrames(60 * 60, kDt);
    }
}
BENCHMARK(DaySceneMinuteDriving)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace carpark::bench
