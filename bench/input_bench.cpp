// Fingers held on the screen, as play scripts give them: the frame's cost per finger stays flat
// from 1,000 to 100,000 fingers down at once, with or without one of them moving.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace carpark::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;

Vector2 Spot(int finger) { return {static_cast<float>(finger % 1280), static_cast<float>(finger / 1280 % 720)}; }

void PerFinger(benchmark::State& state, int64_t fingers) {
    state.counters["per_finger"] = benchmark::Counter(
        static_cast<double>(fingers), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every finger down and still: the frame carries each one over.
void HeldFingers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < n; ++i) engine.input.PutTouch(i, TouchPhase::Began, Spot(i));
    engine.Frame(kDt);
    for (auto _ : state) engine.Frame(kDt);
    if (engine.input.TouchCount() != n) state.SkipWithError("fingers were lost");
    PerFinger(state, n);
}
BENCHMARK(HeldFingers)->Arg(1000)->Arg(10000)->Arg(100000);

// The same, with one finger moving each frame.
void HeldFingersOneMoving(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < n; ++i) engine.input.PutTouch(i, TouchPhase::Began, Spot(i));
    engine.Frame(kDt);
    float x = 0;
    for (auto _ : state) {
        engine.input.PutTouch(n / 2, TouchPhase::Moved, {x, 10});
        x = x < 1000 ? x + 1 : 0;
        engine.Frame(kDt);
    }
    PerFinger(state, n);
}
BENCHMARK(HeldFingersOneMoving)->Arg(1000)->Arg(10000)->Arg(100000);

// Every finger begins in one frame and ends in the next.
void FingersDownAndUp(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) engine.input.PutTouch(i, TouchPhase::Began, Spot(i));
        engine.Frame(kDt);
        for (int i = 0; i < n; ++i) engine.input.PutTouch(i, TouchPhase::Ended, Spot(i));
        engine.Frame(kDt);
    }
    PerFinger(state, n);
}
BENCHMARK(FingersDownAndUp)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace carpark::bench
