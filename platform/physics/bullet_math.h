/*
 * Copies vectors and quaternions component by component to and from Bullet, with no change of axes
 * or scale and no normalizing of quaternions.
 */
#pragma once
// Conversions between our maths types and Bullet's.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace carpark {

inline btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace carpark
