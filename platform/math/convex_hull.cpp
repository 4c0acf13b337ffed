#include "platform/math/convex_hull.h"

#include <algorithm>

namespace carpark {

namespace {
// Positive when o → a → b turns counter-clockwise.
float Turn(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
}  // namespace

std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    // Andrew's monotone chain: the lower chain left to right, then the upper one back.
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(
        std::unique(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }),
        points.end());
    if (points.size() < 3) return points;
    std::vector<Vector2> hull(2 * points.size());
    size_t k = 0;
    for (Vector2 p : points) {
        while (k >= 2 && Turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);  // the last point is the first again
    return hull;
}

}  // namespace carpark
