#pragma once
// Draws the scene through its main camera: meshes lit by the scene's lights, a shadow from the
// sun, particles as sprites and line renderers as ribbons, over the camera's clear colour.
#include <functional>
#include <map>
#include <memory>

#include "client/gpu_mesh.h"
#include "client/mat4.h"
#include "client/occlusion_pass.h"
#include "client/shader.h"

namespace carpark {
class Engine;
enum class PrimitiveShape;
}

namespace carpark::client {

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    // Clears to the main camera's colour (black with no camera), draws `background` (pictures
    // on the camera's far plane) and then the scene.
    void Draw(const Engine& engine, int width, int height, const std::function<void()>& background);

private:
    struct Frame;
    const GpuMesh& Mesh(PrimitiveShape shape, float capHeight);
    void GatherMeshes(const Engine& engine, Frame& frame);
    void DrawMeshes(const Frame& frame, Shader& shader, bool shadowPass);
    void DrawShadowMap(const Frame& frame);
    void DrawEffects(const Engine& engine, const Frame& frame);

    Shader lit_, depth_, unlit_, sky_;
    GLuint emptyVao_ = 0;
    std::unique_ptr<OcclusionPass> occlusion_;  // made when a camera first asks for it
    GLuint target_ = 0;                         // where this frame's scene is drawn
    std::map<int, std::unique_ptr<GpuMesh>> meshes_;
    StreamMesh stream_{{3, 4, 2}};
    GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
};

}  // namespace carpark::client
