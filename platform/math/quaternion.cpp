#include "platform/math/quaternion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>

namespace carpark {

namespace {

constexpr double kD2R = 3.14159265358979323846 / 180.0;
constexpr double kR2D = 180.0 / 3.14159265358979323846;

struct Q64 {
    double x, y, z, w;
};

// Two doubles side by side: one instruction divides both, each as a division of its own would.
using Double2 = double __attribute__((vector_size(16)));

// `q` over its length `n`, in float.
Quaternion Over(const Q64& q, double n) {
    const Double2 xy = Double2{q.x, q.y} / n, zw = Double2{q.z, q.w} / n;
    return {static_cast<float>(xy[0]), static_cast<float>(xy[1]), static_cast<float>(zw[0]), static_cast<float>(zw[1])};
}

double Length(const Q64& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

Quaternion ToFloat(const Q64& q) {
    double n = Length(q);
    if (!(n > 1e-12)) return Quaternion::Identity();
    return Over(q, n);
}

// Orthonormal basis (the columns of the rotation matrix) to a quaternion.
[[gnu::always_inline]] inline Quaternion FromBasis(const double r[3], const double u[3], const double f[3]) {
    // m[row][col]: columns are r, u, f.
    double m00 = r[0], m10 = r[1], m20 = r[2];
    double m01 = u[0], m11 = u[1], m21 = u[2];
    double m02 = f[0], m12 = f[1], m22 = f[2];
    double trace = m00 + m11 + m22;
    Q64 q;
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    return ToFloat(q);
}

// Wraps degrees into 0..360 (never 360 itself once rounded to float).
float Wrap360(double deg) {
    double a = std::fmod(deg, 360.0);
    if (a < 0) a += 360.0;
    float f = static_cast<float>(a);
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Euler(float x, float y, float z) {
    double hx = x * kD2R * 0.5, hy = y * kD2R * 0.5, hz = z * kD2R * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // Ry * Rx * Rz expanded.
    Q64 q{cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
          cy * cx * cz + sy * sx * sz};
    return ToFloat(q);
}

Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(const Quaternion& qf) {
    double x = qf.x, y = qf.y, z = qf.z, w = qf.w;
    double n = x * x + y * y + z * z + w * w;
    if (!(n > 1e-24)) return Vector3::Zero();
    double s = 2.0 / n;
    double m00 = 1 - s * (y * y + z * z), m01 = s * (x * y - w * z), m02 = s * (x * z + w * y);
    double m10 = s * (x * y + w * z), m11 = 1 - s * (x * x + z * z), m12 = s * (y * z - w * x);
    double m22 = 1 - s * (x * x + y * y);
    // For Ry*Rx*Rz: m12 = -sin(ax), m02 = sin(ay)cos(ax), m22 = cos(ay)cos(ax),
    // m10 = cos(ax)sin(az), m11 = cos(ax)cos(az).
    double sinX = std::clamp(-m12, -1.0, 1.0);
    double ax, ay, az;
    if (std::fabs(sinX) < 0.999999) {
        ax = std::asin(sinX);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y - z (looking straight down) or y + z (straight up) is defined.
        ax = sinX > 0 ? 3.14159265358979323846 / 2 : -3.14159265358979323846 / 2;
        ay = sinX > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        az = 0;
    }
    return {Wrap360(ax * kR2D), Wrap360(ay * kR2D), Wrap360(az * kR2D)};
}

Quaternion AngleAxis(float angleDeg, Vector3 axis) {
    double ax = axis.x, ay = axis.y, az = axis.z;
    double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (!(len > 1e-9)) return Quaternion::Identity();
    double h = angleDeg * kD2R * 0.5;
    double sinH = std::sin(h), cosH = std::cos(h);  // side by side: one call works out both
    // The axes of the world are the usual ones, and over exactly 1 the division changes nothing.
    double s = len == 1.0 ? sinH : sinH / len;
    return ToFloat({ax * s, ay * s, az * s, cosH});
}

Quaternion FromToRotation(Vector3 fromV, Vector3 toV) {
    Vector3 a = Normalized(fromV), b = Normalized(toV);
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Quaternion::Identity();
    double d = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
    if (d < -0.999999) {
        // Opposite directions: half a turn about any axis at right angles; prefer the vertical.
        Vector3 axis = Normalized(ProjectOnPlane(Vector3::Up(), a));
        if (axis == Vector3::Zero()) axis = Normalized(ProjectOnPlane(Vector3::Right(), a));
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (a x b, 1 + a.b), normalised.
    double cx = static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y;
    double cy = static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z;
    double cz = static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    return ToFloat({cx, cy, cz, 1.0 + d});
}

namespace {

// Equal to the last bit: 0 and -0 differ, as they may in what is made of them.
bool SameBits(Vector3 a, Vector3 b) {
    using Bits = std::array<uint32_t, 3>;
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

// The turn for a `forward` and an `up` that is not the world's: the basis of right = up x forward
// and the true up = forward x right (left-handed).
Quaternion LookRotationFromBasis(Vector3 forward, Vector3 up) {
    double f[3] = {forward.x, forward.y, forward.z};
    double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    if (!(fl > 1e-9)) return Quaternion::Identity();
    for (double& c : f) c /= fl;
    double r[3] = {up.y * f[2] - up.z * f[1], up.z * f[0] - up.x * f[2], up.x * f[1] - up.y * f[0]};
    double rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    // Up is zero or along forward: take the smallest turn that points Forward at forward.
    if (!(rl > 1e-9)) return FromToRotation(Vector3::Forward(), forward);
    for (double& c : r) c /= rl;
    double u[3] = {f[1] * r[2] - f[2] * r[1], f[2] * r[0] - f[0] * r[2], f[0] * r[1] - f[1] * r[0]};
    return FromBasis(r, u, f);
}

// The turn for a `forward` with the world's up: the heading about the vertical after the tilt
// about the right axis (Ry * Rx), each from its half angle's sine and cosine up to a common
// factor, made unit once. It is the basis' turn to the rounding of doubles, with two roots and a
// division where the basis takes four roots and thirteen divisions, one after another.
Quaternion LookRotationUpright(Vector3 forward) {
    double x = forward.x, y = forward.y, z = forward.z;
    double across = x * x + z * z;
    double h = std::sqrt(across), length = std::sqrt(across + y * y);
    if (!(length > 1e-9)) return Quaternion::Identity();
    // Straight up or down: the smallest turn that points Forward at forward.
    if (!(h > 1e-9 * length)) return FromToRotation(Vector3::Forward(), forward);
    // The heading's sine and cosine are (x, z) / h; of the half angle's two forms, (sin, 1 + cos)
    // and (1 - cos, sin), the one that does not cancel. The tilt's are (-y, h) / length.
    double sy = x, cy = h + z;
    if (z < 0) sy = h - z, cy = x;
    double sx = -y, cx = length + h;
    Q64 q{cy * sx, cx * sy, -(sy * sx), cy * cx};
    // Signs change no square: the length is worked out beside the signs' fixes, not after them.
    const double n = Length(q);
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    q = {q.x + 0.0, q.y + 0.0, q.z + 0.0, q.w + 0.0};  // a zero comes out as +0, whatever its way here
    return Over(q, n);
}

}  // namespace

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (up.x == 0 && up.y == 1 && up.z == 0) return LookRotationUpright(forward);
    return LookRotationFromBasis(forward, up);
}

Quaternion EulerCache::operator()(Vector3 degrees) {
    if (has_ && SameBits(degrees, degrees_)) return turn_;
    has_ = true;
    degrees_ = degrees;
    turn_ = Euler(degrees);
    return turn_;
}

Quaternion AngleAxisCache::operator()(float degrees) {
    if (const uint32_t bits = std::bit_cast<uint32_t>(degrees); !has_ || bits != bits_) {
        has_ = true;
        bits_ = bits;
        turn_ = AngleAxis(degrees, axis_);
    }
    return turn_;
}

Quaternion LookRotationCache::operator()(Vector3 forward, Vector3 up) {
    if (has_ && SameBits(forward, forward_) && SameBits(up, up_)) return turn_;
    has_ = true;
    forward_ = forward;
    up_ = up;
    turn_ = LookRotation(forward, up);
    return turn_;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Q64 b{bIn.x, bIn.y, bIn.z, bIn.w};
    double d = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z +
               static_cast<double>(a.w) * b.w;
    if (d < 0) {  // the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    double wa, wb;
    if (d > 0.9999) {
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(std::min(d, 1.0));
        double st = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / st;
        wb = std::sin(t * theta) / st;
    }
    return ToFloat({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    double tt = Clamp01(t);
    double sign = Dot(a, b) < 0 ? -1.0 : 1.0;
    double wa = 1.0 - tt, wb = tt * sign;
    return ToFloat({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // From the relative turn conj(a) * b in double: exactly 0 for equal turns (q and -q alike)
    // and accurate for small angles, where acos of a dot product near 1 is not.
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double w = aw * bw + ax * bx + ay * by + az * bz;
    double x = aw * bx - bw * ax - (ay * bz - az * by);
    double y = aw * by - bw * ay - (az * bx - ax * bz);
    double z = aw * bz - bw * az - (ax * by - ay * bx);
    double v = std::sqrt(x * x + y * y + z * z);
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(w)) * kR2D);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Normalize(const Quaternion& q) { return ToFloat({q.x, q.y, q.z, q.w}); }

void RotateAround(Vector3& position, Quaternion& rotation, Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion q = AngleAxis(angleDeg, axis);
    position = point + q * (position - point);
    rotation = Normalize(q * rotation);
}

}  // namespace carpark
