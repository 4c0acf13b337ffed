#pragma once

// Unit quaternions for orientations in the left-handed, y-up world. A positive angle turns
// clockwise looking from the positive end of the axis towards the origin (about Up: clockwise
// seen from above, so a quarter turn takes Forward to Right).
//
// Euler angles (x, y, z) in degrees compose as a turn about z, then about x, then about y, all
// about the world axes: orientation = Ry * Rx * Rz. Angles read back lie in 0..360.
//
// Every operation is a free function; the common constructors are also available as statics
// (Quaternion::Euler, Quaternion::LookRotation...) for readability at call sites.

#include <cstdint>

#include "platform/math/vector.h"

namespace carpark {

struct Quaternion;

Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vector3 degrees);
Quaternion AngleAxis(float angleDeg, Vector3 axis);
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
inline Quaternion Inverse(const Quaternion& q);  // below
Quaternion Normalize(const Quaternion& q);

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float x, float y, float z) { return carpark::Euler(x, y, z); }
    static Quaternion Euler(Vector3 degrees) { return carpark::Euler(degrees); }
    static Quaternion AngleAxis(float angleDeg, Vector3 axis) { return carpark::AngleAxis(angleDeg, axis); }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
        return carpark::LookRotation(forward, up);
    }
    static Quaternion FromToRotation(Vector3 from, Vector3 to) { return carpark::FromToRotation(from, to); }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return carpark::Slerp(a, b, t); }
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return carpark::Lerp(a, b, t); }
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
        return carpark::RotateTowards(from, to, maxDegrees);
    }
    static Quaternion Inverse(const Quaternion& q) { return carpark::Inverse(q); }
};

// q1 * q2 applies q2 first, then q1.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q. Inline: transforms call it at every level of every chain they walk.
constexpr Vector3 operator*(const Quaternion& q, Vector3 v) {
    // v' = v + w t + u x t with t = 2 (u x v), u the vector part.
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = 2.0f * Cross(u, v);
    return v + q.w * t + Cross(u, t);
}

// Exact component equality; Angle(a, b) == 0 tells whether two quaternions give the same turn.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

constexpr float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Inline: transforms call it at every level of every chain they walk back down.
inline Quaternion Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    // Most turns are unit to the last bit, and a division by exactly 1 changes nothing.
    if (n == 1.0f) return {-q.x, -q.y, -q.z, q.w};
    if (!(n > 0.0f)) return Quaternion::Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// Euler that remembers its last turn: asked again for the same angles (to the last bit), it gives
// that turn without working out the sines again. For one caller whose angles mostly hold (a rotor
// at its speed, a camera the player is not turning).
class EulerCache {
public:
    Quaternion operator()(Vector3 degrees);

private:
    bool has_ = false;
    Vector3 degrees_;
    Quaternion turn_;
};

// AngleAxis about a fixed axis that remembers its last turn: asked again for the same angle (to the
// last bit), it gives that turn without working out the sine again. For an angle that mostly holds
// (a wheel's steer, a wheel at rest).
class AngleAxisCache {
public:
    explicit AngleAxisCache(Vector3 axis) : axis_(axis) {}
    Quaternion operator()(float degrees);

private:
    Vector3 axis_;
    bool has_ = false;
    uint32_t bits_ = 0;  // of the angle `turn_` was made for (0 and -0 differ)
    Quaternion turn_;
};

// LookRotation that remembers its last turn: asked again for the very same forward and up (to
// the last bit), it gives that turn without working it out. For one caller that often faces the
// same way frame after frame (a walker on a straight leg, a camera behind a car at rest).
class LookRotationCache {
public:
    Quaternion operator()(Vector3 forward, Vector3 up = Vector3::Up());

private:
    bool has_ = false;
    Vector3 forward_, up_;  // as last asked
    Quaternion turn_;
};

// Euler angles in degrees, each in 0..360, such that Euler(EulerAngles(q)) turns as q does.
// At x = 90 or 270 (gimbal lock) z is 0 and y carries the whole turn about the vertical.
Vector3 EulerAngles(const Quaternion& q);

// Angle in degrees (0..180) of the turn that takes a to b; exactly 0 for equal turns.
float Angle(const Quaternion& a, const Quaternion& b);

// Turns `position` and `rotation` by angleDeg about the axis through `point` (world space).
void RotateAround(Vector3& position, Quaternion& rotation, Vector3 point, Vector3 axis, float angleDeg);

}  // namespace carpark
