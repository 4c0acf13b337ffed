#pragma once
// The fixed frame the tests drive the engine with: 60 frames a second, so timings are exact.
namespace carpark {

inline constexpr float kDt = 1.0f / 60.0f;

}  // namespace carpark
