#pragma once

// Scalar helpers with the engine's semantics (the behaviours were written against them), so
// behaviours can be ported line by line without re-deriving edge cases.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace carpark {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kKmhPerMs = 3.6f;  // a speed in metres a second times this is km/h

// Mixed argument types resolve to their common type, so Clamp(x, 0, 1) with a float x is a float
// clamp and Clamp(i, 0, 10) with an int i stays an int clamp.
template <class T, class U, class V>
requires std::is_arithmetic_v<T> && std::is_arithmetic_v<U> && std::is_arithmetic_v<V>
constexpr std::common_type_t<T, U, V> Clamp(T value, U min, V max) {
    using R = std::common_type_t<T, U, V>;
    R v = static_cast<R>(value);
    if (v < static_cast<R>(min)) return static_cast<R>(min);
    if (v > static_cast<R>(max)) return static_cast<R>(max);
    return v;
}

constexpr float Clamp01(float value) {
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Fraction of the way value lies from a to b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

// 0 counts as positive, as in the engine.
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// std::fmod(x, y) to the bit for y a small whole number: below 10^9 a whole number of y and the
// remainder are exact in double. The quotient, taken as a product with 1 / y, may come out one
// short or over at a multiple of y, which one y more or less puts right.
inline float WholeRemainder(float x, float y) {
    if (!(std::fabs(x) < 1e9f)) return std::fmod(x, y);
    // The quotient's whole part by conversion, which cuts towards zero as trunc does.
    double whole = static_cast<double>(static_cast<int64_t>(static_cast<double>(x) * (1.0 / y)));
    double r = static_cast<double>(x) - whole * y;
    if (x >= 0) {
        if (r < 0) r += y;
        if (r >= y) r -= y;
    } else {
        if (r > 0) r -= y;
        if (r <= -y) r += y;
    }
    return r == 0 ? std::copysign(0.0f, x) : static_cast<float>(r);
}

// Wraps t into 0..length.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed difference from current to target in degrees, in -180..180.
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// True when a and b are equal up to a relative tolerance of 1e-6 (or a few smallest floats).
inline bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

// The fraction of the remaining way to close in a frame of `deltaTime` when easing towards a
// target at `sharpness` per second: frame-rate independent, since two half frames close as much
// as one whole frame.
inline float SmoothingFactor(float sharpness, float deltaTime) { return 1 - std::exp(-sharpness * deltaTime); }

// 3t² − 2t³ of t clamped to 0..1: from 0 to 1 with flat ends.
constexpr float SmoothStep01(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

// Critically damped spring towards target, never overshooting it. The frame time is explicit:
// this host has no global frame clock. Reaching (or standing on) the target sets the velocity to
// zero, also with a zero frame time (a paused game), where the engine's formula divides 0 by 0.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);

// SmoothDamp on angles in degrees, taking the short way round.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                      float maxSpeed = kInfinity);

}  // namespace carpark
