/*
 * Builds the shapes as interleaved positions and normals with triangle indices. Box and plane are
 * made of flat quads, sphere and capsule of a grid turned around y, and the cylinder of such a
 * grid closed by two discs. Each helper numbers its vertices from those already in the mesh, so
 * several can append to one. Points on hard edges are repeated, because a vertex carries a single
 * normal.
 */
#include "client/meshes.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace carpark::client {

namespace {

void Quad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // Six floats make a vertex, so a box's second face, added after 24 floats, starts at index 4.
    auto base = static_cast<uint32_t>(m.vertices.size() / 6);
    for (Vector3 p : {a, b, c, d}) m.Add(p, n);
    // Two triangles share the diagonal from a to c, so the corners must be given in order around
    // the edge.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A ring-by-segment grid around y: point(ring, angle) gives position and normal.
template <class F>
void Lathe(MeshData& m, int rings, int segments, F&& point) {
    auto base = static_cast<uint32_t>(m.vertices.size() / 6);
    // Both ends are included: 24 segments give 25 vertices a ring, the last repeating the first at
    // a full turn, so the final cell needs no wrap-around.
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            auto [p, n] = point(r, 2 * kPi * static_cast<float>(s) / static_cast<float>(segments));
            m.Add(p, n);
        }
    auto row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The cell's corner on ring r; adding row reaches the same angle on the next ring.
            // With 24 segments, ring 1 and segment 2 give base + 27, and base + 52 beyond it.
            uint32_t i = base + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            m.indices.insert(m.indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
}

void Disc(MeshData& m, float y, float ny, int segments) {
    auto centre = static_cast<uint32_t>(m.vertices.size() / 6);
    m.Add({0, y, 0}, {0, ny, 0});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.Add({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, ny, 0});
    }
    for (int s = 0; s < segments; ++s) {
        // The rim starts just after the centre and repeats its first point at the end, so i + 1
        // always exists.
        uint32_t i = centre + 1 + static_cast<uint32_t>(s);
        m.indices.insert(m.indices.end(), {centre, i, i + 1});
    }
}
}  // namespace

// The order must match the attribute offsets GpuMesh sets: position first, then normal.
void MeshData::Add(Vector3 p, Vector3 n) { vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

MeshData BoxMesh() {
    MeshData m;
    const float h = 0.5f;
    Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    Quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    Quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    Quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    Quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

MeshData SphereMesh(int rings, int segments) {
    MeshData m;
    Lathe(m, rings, segments, [&](int r, float a) {
        // Runs from 0 at the top pole to half a turn at the bottom; with 16 rings, ring 8 is the
        // equator. Each pole is a whole ring of vertices at one point.
        float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        Vector3 n{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
        return std::pair{n * 0.5f, n};
    });
    return m;
}

MeshData CylinderMesh(int segments) {
    MeshData m;
    Lathe(m, 1, segments, [](int r, float a) {
        Vector3 n{std::cos(a), 0, std::sin(a)};
        return std::pair{Vector3{n.x * 0.5f, r == 0 ? 0.5f : -0.5f, n.z * 0.5f}, n};
    });
    // The discs bring their own rim vertices, since their normals point along y and the side's
    // point outwards.
    Disc(m, 0.5f, 1, segments);
    Disc(m, -0.5f, -1, segments);
    return m;
}

MeshData CapsuleMesh(float capHeight, int rings, int segments) {
    MeshData m;
    // At 0.5 no straight part is left and the shape is a sphere; more would make half negative.
    capHeight = std::clamp(capHeight, 0.01f, 0.5f);
    float half = 0.5f - capHeight;  // half the straight part
    // Rings 0..rings: top cap; rings+1..2*rings+1: bottom cap; the band between them is the side.
    Lathe(m, 2 * rings + 1, segments, [&](int r, float a) {
        bool top = r <= rings;
        // Rings r = rings and r = rings + 1 both get a quarter turn, the widest circle. Shifted up
        // and down by half, they bound the straight side.
        float polar = kPi * 0.5f * static_cast<float>(top ? r : r - 1) / static_cast<float>(rings);
        Vector3 n{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
        Vector3 p{n.x * 0.5f, n.y * capHeight, n.z * 0.5f};
        // With capHeight 0.25, half is 0.25 and the top pole lands at 0.25 + 0.25 = 0.5.
        p.y += top ? half : -half;
        return std::pair{p, n};
    });
    return m;
}

MeshData PlaneMesh() {
    MeshData m;
    Quad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

}  // namespace carpark::client
