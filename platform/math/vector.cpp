/*
 * Moves a point towards a target one frame at a time as a damped spring, with the caller keeping
 * the velocity between calls.
 */
#include "platform/math/vector.h"

namespace carpark {

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 originalTo = target;
    Vector3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float sq = SqrMagnitude(change);
    // With maxSpeed 10 and smoothTime 0.5 a gap of 8 is cut to 5; the target is then pulled in to
    // match, so originalTo is kept for the overshoot test.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    target = current - change;

    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;

    // Never pass the target; once on it, stand still.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = Vector3::Zero();
    }
    return output;
}

}  // namespace carpark
