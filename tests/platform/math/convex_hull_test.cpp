/*
 * Checks the hull's corners, their order and its degenerate inputs: no points, repeated points and
 * points on one line. The comparison is exact, which works because the coordinates are small whole
 * numbers and the corners are taken from the input.
 */
#include "platform/math/convex_hull.h"

#include <gtest/gtest.h>

#include <vector>

namespace carpark {
namespace {

// Order counts too: the same corners starting elsewhere would fail. The expected lists start at
// the leftmost corner, the lower one on a tie.
bool Same(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

TEST(ConvexHull, KeepsTheOuterCornersCounterClockwise) {
    struct Case {
        const char* what;
        std::vector<Vector2> points;
        std::vector<Vector2> hull;
    } cases[] = {
        {"nothing", {}, {}},
        {"one point, twice", {{1, 2}, {1, 2}}, {{1, 2}}},
        {"two points", {{3, 0}, {0, 0}}, {{0, 0}, {3, 0}}},
        {"a square with a point inside and one on an edge",
         {{1, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}},
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"points on one line", {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {2, 2}}},
        {"a triangle given clockwise", {{0, 0}, {0, 3}, {3, 0}}, {{0, 0}, {3, 0}, {0, 3}}},
    };
    for (const Case& c : cases) {
        std::vector<Vector2> hull = ConvexHull(c.points);
        EXPECT_TRUE(Same(hull, c.hull)) << c.what << ": " << hull.size() << " corners";
    }
}

}  // namespace
}  // namespace carpark
