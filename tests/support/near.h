#pragma once
// Near-equality for the maths types, as gtest assertions that print both sides:
// EXPECT_TRUE(Near(a, b, 1e-3f)) holds when every component is within the tolerance.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace carpark {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << "), tolerance "
                                         << tol;
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tol = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") vs (" << expected.x << ", "
                                         << expected.y << "), tolerance " << tol;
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
    return ::testing::AssertionFailure() << "turns differ by " << angle << " degrees: (" << a.x << ", " << a.y << ", "
                                         << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", " << b.z << ", "
                                         << b.w << ")";
}

}  // namespace carpark
