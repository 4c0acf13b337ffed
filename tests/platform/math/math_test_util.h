#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace carpark {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    if (Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same turn (q and -q count as equal), within tolDeg degrees.
inline ::testing::AssertionResult SameTurn(const Quaternion& a, const Quaternion& b, float tolDeg = 0.01f) {
    // Angle of the relative turn conj(a) * b, computed in double.
    double w = double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    double x = double(a.w) * b.x - double(b.w) * a.x - (double(a.y) * b.z - double(a.z) * b.y);
    double y = double(a.w) * b.y - double(b.w) * a.y - (double(a.z) * b.x - double(a.x) * b.z);
    double z = double(a.w) * b.z - double(b.w) * a.z - (double(a.x) * b.y - double(a.y) * b.x);
    double angle = 2.0 * std::atan2(std::sqrt(x * x + y * y + z * z), std::fabs(w)) * 180.0 / 3.14159265358979;
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "turns differ by " << angle << " degrees: (" << a.x << ", " << a.y
                                         << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", "
                                         << b.z << ", " << b.w << ")";
}

}  // namespace carpark
