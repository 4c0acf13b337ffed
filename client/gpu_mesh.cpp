/*
 * Owns vertex arrays and their buffers and draws from them; a GL context must be current from
 * construction to destruction. GpuMesh uploads its data once, while StreamMesh replaces its
 * buffer's contents at each non-empty draw. The vertex array remembers the attribute layout, so it
 * is set up ahead and drawing just binds it. Draws also add to one shared counter, which TakeDrawn
 * reads and clears.
 */
#include "client/gpu_mesh.h"

#include <numeric>

namespace carpark::client {

DrawCount& Drawn() {
    // Created at the first call and shared by all callers. Its plain fields have no locking, so
    // drawing and reading belong on one thread.
    static DrawCount count;
    return count;
}

DrawCount TakeDrawn() {
    DrawCount taken = Drawn();
    Drawn() = {};
    return taken;
}

GpuMesh::GpuMesh(const MeshData& data) : count_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    // Must be bound before the attribute pointers are set: each pointer captures the buffer bound
    // at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // This binding is stored in the vertex array, so vao_ has to be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // A vertex is 24 bytes: the position in the first 12, the normal from byte 12 on.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    Drawn().Add(count_ / 3);
}

void GpuMesh::DrawInstanced(int instances) const {
    // Leaves before the counter, so an empty batch is not counted as a call.
    if (instances <= 0) return;
    glBindVertexArray(vao_);
    glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, instances);
    Drawn().Add(static_cast<long>(instances) * (count_ / 3));
}

void GpuMesh::BindInstances(GLuint buffer, const std::vector<int>& sizes, size_t offsetBytes) const {
    int stride = 0;
    // With sizes {4, 3} the stride is 7 floats, or 28 bytes, and the second attribute sits at
    // location 3, 16 bytes after the first.
    for (int s : sizes) stride += s;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    size_t offset = offsetBytes;
    for (size_t i = 0; i < sizes.size(); ++i) {
        GLuint at = kInstanceLocation + static_cast<GLuint>(i);
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, sizes[i], GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)),
                              reinterpret_cast<void*>(offset));
        // Steps once per instance instead of once per vertex.
        glVertexAttribDivisor(at, 1);
        offset += static_cast<size_t>(sizes[i]) * sizeof(float);
    }
}

// The stride is in floats, {3, 2} giving 5. Draw divides by it, so the sizes must add up to more
// than zero.
StreamMesh::StreamMesh(std::vector<int> sizes) : stride_(std::accumulate(sizes.begin(), sizes.end(), 0)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    int offset = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribPointer(static_cast<GLuint>(i), sizes[i], GL_FLOAT, GL_FALSE,
                              stride_ * static_cast<int>(sizeof(float)),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(offset) * sizeof(float)));
        offset += sizes[i];
    }
    glBindVertexArray(0);
}

StreamMesh::~StreamMesh() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void StreamMesh::Draw(const std::vector<float>& vertices, GLenum mode) {
    if (vertices.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Allocates storage to fit each time, so the vertex count may change between draws; the
    // attribute pointers still refer to the same buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    auto count = static_cast<GLsizei>(vertices.size() / static_cast<size_t>(stride_));
    glDrawArrays(mode, 0, count);
    // Other modes, such as lines, count as a call with no triangles.
    Drawn().Add(mode == GL_TRIANGLES ? count / 3 : 0);
}

}  // namespace carpark::client
