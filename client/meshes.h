#pragma once
// The primitive shapes as triangle lists with normals, built once on the CPU.
#include <cstdint>
#include <vector>

#include "platform/math/vector.h"

namespace carpark::client {

struct MeshData {
    std::vector<float> vertices;    // x y z nx ny nz
    std::vector<uint32_t> indices;  // triangles
    void Add(Vector3 p, Vector3 n);
};

// Each fills the box from -0.5 to 0.5 on every axis it spans, so a renderer's size scales it.
MeshData BoxMesh();
MeshData SphereMesh(int rings = 16, int segments = 24);
MeshData CylinderMesh(int segments = 48);  // about y
// About y; capHeight is how far each rounded end reaches, as a part of the height (at most 0.5).
MeshData CapsuleMesh(float capHeight, int rings = 8, int segments = 24);
MeshData PlaneMesh();  // in x-z, facing up

}  // namespace carpark::client
