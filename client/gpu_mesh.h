#pragma once
// Vertex arrays on the GPU: fixed meshes uploaded once, and a stream rewritten every frame.
#include <vector>

#include "client/gl.h"
#include "client/meshes.h"

namespace carpark::client {

// What the client has drawn since the counter was last read: every draw call adds to it.
struct DrawCount {
    long calls = 0, triangles = 0;
    void Add(long drawnTriangles) { calls += 1, triangles += drawnTriangles; }
};
DrawCount& Drawn();
// Reads the count and starts it again from nothing.
DrawCount TakeDrawn();

// A primitive's triangles with positions (location 0) and normals (location 1).
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    void Draw() const;
    // `instances` copies at once; per-instance attributes come from whatever buffer is bound to
    // the locations from `kInstanceLocation` on (see BindInstances).
    void DrawInstanced(int instances) const;
    // Binds `buffer` to this mesh's per-instance attributes: `sizes` floats at consecutive
    // locations from kInstanceLocation, starting `offsetBytes` into the buffer.
    void BindInstances(GLuint buffer, const std::vector<int>& sizes, size_t offsetBytes) const;
    static constexpr GLuint kInstanceLocation = 2;

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
};

// Triangles rebuilt each frame, with float attributes of the given widths at locations 0, 1, 2...
class StreamMesh {
public:
    explicit StreamMesh(std::vector<int> attributeSizes);
    ~StreamMesh();
    StreamMesh(const StreamMesh&) = delete;
    StreamMesh& operator=(const StreamMesh&) = delete;
    void Draw(const std::vector<float>& vertices, GLenum mode = GL_TRIANGLES);

private:
    GLuint vao_ = 0, vbo_ = 0;
    int stride_ = 0;
};

}  // namespace carpark::client
