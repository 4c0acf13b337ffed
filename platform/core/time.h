#pragma once
// Frame time as behaviours read it; the engine advances it once per frame.

namespace carpark {

struct Time {
    float deltaTime = 0;  // scaled
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;  // scaled seconds since the engine began
    double unscaledTime = 0;
    double fixedTime = 0;
    long long frameCount = 0;

    static constexpr float kMaxDelta = 1.0f / 3.0f;
    // Slack for comparing summed float deltas with a wait's length, so 120 frames of 1/60 s are 2 s.
    static constexpr double kEpsilon = 1e-5;
};

}  // namespace carpark
