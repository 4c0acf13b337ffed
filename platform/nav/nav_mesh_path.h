#pragma once
// A route over the navigation mesh: its corner points in world space, from start to goal.
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

struct NavMeshPath {
    std::vector<Vector3> corners;

    void ClearCorners() { corners.clear(); }
};

}  // namespace carpark
