#pragma once
// The triangles a navigation mesh is baked from: the ground that may be walked on and the solid
// things standing on it, in world space.
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

class Engine;
class Transform;

struct NavGeometry {
    std::vector<float> vertices;        // x, y, z per vertex
    std::vector<int> triangles;         // three vertex indices per triangle
    std::vector<unsigned char> ground;  // per triangle: 1 may be walked on, 0 blocks

    int triangleCount() const { return static_cast<int>(ground.size()); }
    bool HasGround() const;

    // A box of `size` around `center` in the transform's local space. On walkable ground its
    // faces that slope at most maxSlopeDegrees are ground; otherwise it blocks.
    void AddBox(const Transform& t, Vector3 center, Vector3 size, bool walkable, float maxSlopeDegrees);
    // A rectangle in the transform's local x-z plane, facing its up axis: ground.
    void AddGroundRect(const Transform& t, Vector3 center, Vector2 size);
    // An upright prism in the transform's local space over a convex outline (x, z per corner),
    // from height bottom to top: it blocks.
    void AddPrism(const Transform& t, const std::vector<Vector2>& outline, float bottom, float top);

    // The solid static colliders of the engine's active objects: those on objects with a
    // NavWalkable are ground, the rest block. Spheres and capsules count as their boxes. The
    // areas of active NavCarves block too.
    static NavGeometry FromScene(const Engine& engine, float maxSlopeDegrees);

private:
    int AddVertex(Vector3 p);
    void AddTriangle(int a, int b, int c, bool ground);
};

}  // namespace carpark
