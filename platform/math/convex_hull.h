#pragma once
// The convex hull of points in a plane.
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

// The hull's corners counter-clockwise (x right, y up), without repeats or points along its edges.
// Fewer than three distinct points come back as they are, deduplicated.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points);

}  // namespace carpark
