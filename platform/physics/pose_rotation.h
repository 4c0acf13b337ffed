#pragma once
// The rotation of a simulated pose as its transform takes it: Normalize's result, to the bit.
//
// Bullet's rotation comes back within a few float steps of unit length, and then dividing by the
// length (Normalize works in double) moves no component by half a float step: each rounds back to
// itself. That is checked from the squared length alone, which Normalize sums the same way, so
// most steps skip its square root and divisions; a rotation not shown to round back goes through
// Normalize.
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/math/quaternion.h"

namespace carpark {

namespace pose_rotation_detail {

// Whether c / n, in double and then rounded to float, is c again, for every n with
// |c / n - c| <= |c| * deviation.
inline bool RoundsBack(float c, double deviation) {
    uint32_t bits = std::bit_cast<uint32_t>(c) & 0x7FFFFFFFu;
    uint32_t exponent = bits >> 23, mantissa = bits & 0x7FFFFFu;
    if (exponent == 0xFF) return false;  // not finite
    // Zero and the subnormals: |c| < 2^-126, half their spacing is 2^-150.
    // A power of two: the spacing below it is half the spacing above.
    if (exponent == 0 || mantissa == 0) return deviation < 0x1p-25;
    // Otherwise half a step is 2^-24 of the power of two below |c|, and |c| is that times
    // (1 + mantissa / 2^23); a margin covers the rounding of this product.
    return (1.0 + mantissa * 0x1p-23) * deviation < 0x1p-24 * (1 - 0x1p-30);
}

}  // namespace pose_rotation_detail

inline Quaternion UnitPoseRotation(const Quaternion& q) {
    using pose_rotation_detail::RoundsBack;
    double x = q.x, y = q.y, z = q.z, w = q.w;
    double e = (x * x + y * y + z * z + w * w) - 1.0;  // exact this close to 1
    if (!(std::fabs(e) < 0x1p-20)) return Normalize(q);
    // |1/sqrt(1 + e) - 1| <= |e|/2 + e^2 here; the root and the division add a few double steps.
    double deviation = std::fabs(e) * 0.5 + e * e + 0x1p-49;
    if (RoundsBack(q.x, deviation) && RoundsBack(q.y, deviation) && RoundsBack(q.z, deviation) &&
        RoundsBack(q.w, deviation))
        return q;
    return Normalize(q);
}

}  // namespace carpark
