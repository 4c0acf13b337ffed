#pragma once
// Column-major 4×4 matrices for the GPU: model, view and projection in the left-handed, y-up world.
#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"

namespace carpark::client {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

// Translation · rotation · scale.
inline Mat4 TRS(Vector3 p, const Quaternion& q, Vector3 s) {
    Vector3 x = q * Vector3{1, 0, 0}, y = q * Vector3{0, 1, 0}, z = q * Vector3{0, 0, 1};
    Mat4 r;
    const Vector3 axes[3] = {x * s.x, y * s.y, z * s.z};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    r.at(0, 3) = p.x;
    r.at(1, 3) = p.y;
    r.at(2, 3) = p.z;
    return r;
}

// World to view space, looking down -z as OpenGL expects (the world's forward becomes -z, which
// also turns the left-handed world into OpenGL's right-handed view space).
inline Mat4 View(Vector3 eye, const Quaternion& q) {
    Vector3 right = q * Vector3{1, 0, 0}, up = q * Vector3{0, 1, 0}, fwd = q * Vector3{0, 0, 1};
    Mat4 r;
    const Vector3 rows[3] = {right, up, -fwd};
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = rows[row].x;
        r.at(row, 1) = rows[row].y;
        r.at(row, 2) = rows[row].z;
        r.at(row, 3) = -Dot(rows[row], eye);
    }
    return r;
}

inline Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDeg * kPi / 360.0f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (zFar + zNear) / (zNear - zFar);
    r.at(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    r.at(3, 2) = -1;
    r.at(3, 3) = 0;
    return r;
}

inline Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    r.at(0, 0) = 2 / (right - left);
    r.at(1, 1) = 2 / (top - bottom);
    r.at(2, 2) = -2 / (zFar - zNear);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

}  // namespace carpark::client
