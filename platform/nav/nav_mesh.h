#pragma once
// A navigation mesh baked with Recast from scene geometry, answering path queries with Detour.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

struct NavGeometry;

// What the mesh is baked for: the agent's size and reach, and the voxel size of the bake.
struct NavBakeSettings {
    float agentRadius = 0.5f;  // metres kept clear of everything that blocks
    float agentHeight = 2.0f;  // clearance needed above the ground
    float maxClimb = 0.4f;     // highest step walked up
    float maxSlope = 45.0f;    // degrees
    float cellSize = 0.2f;     // metres across a voxel; grown when the area would need too many
    float cellHeight = 0.1f;
};

class NavMesh {
public:
    // Bakes the ground of `geometry` with what blocks carved out, or returns null with the reason
    // in *error (nothing to walk on, a mesh too large for one tile).
    static std::unique_ptr<NavMesh> Bake(const NavGeometry& geometry, const NavBakeSettings& settings,
                                         std::string* error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Corner points of the shortest route from `from` to `to`, both ends included. False, with
    // no corners, when either end is off the mesh (further than a metre from it on any axis)
    // or no route joins them.
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
    // The same with the ends looked for up to `reach` off the mesh on each axis: for an agent
    // whose own position may lie inside the band the bake keeps clear round what blocks.
    bool FindPath(Vector3 from, Vector3 to, Vector3 reach, std::vector<Vector3>& corners) const;

    int polygonCount() const;
    float cellSize() const;

private:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace carpark
