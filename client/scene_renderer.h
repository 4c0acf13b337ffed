#pragma once
// Draws the scene through its main camera, within what a phone's GPU affords: each mesh lit by the
// sun and its own few nearest lights, a shadow from the sun over what the camera sees, the meshes
// outside the view left out and the copies of one shape drawn together; particles as sprites and
// line renderers as ribbons, over the camera's clear colour.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "client/gpu_mesh.h"
#include "client/mat4.h"
#include "client/occlusion_pass.h"
#include "client/shader.h"

namespace carpark {
class Camera;
class Engine;
class MeshRenderer;
}

namespace carpark::client {

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    // Clears to the main camera's colour (black with no camera) and draws the scene; then the
    // sky and `background` (pictures on the camera's far plane) where no mesh is: they are called
    // with the depth test set to pass only there (depth range at the far plane, less or equal).
    void Draw(const Engine& engine, int width, int height, const std::function<void()>& background);

private:
    struct Frame;
    struct Item;
    struct Run {
        int mesh, first, count;  // copies first..first+count-1 of the pass's instance buffer
    };
    static int MeshKey(const MeshRenderer& r);
    const GpuMesh& Mesh(int key);
    void GatherMeshes(const Engine& engine, Frame& frame);
    float FitShadow(Frame& frame, const Camera& camera, float aspect, Vector3 sunDir, float* distance);
    void ChooseLights(const Frame& frame, const Item& item, float out[4]) const;
    // The opaque meshes (and in the main pass the glass's copies, ready for DrawGlass).
    void DrawMeshes(const Frame& frame, bool shadowPass);
    // The opaque copies DrawMeshes last wrote, again.
    void DrawOpaque();
    void DrawGlass();
    void DrawRun(const Run& run);
    void DrawShadowMap(const Frame& frame);
    void DrawEffects(const Engine& engine, const Frame& frame);

    Shader lit_, litOccluded_, depth_, unlit_, sky_;  // litOccluded_: lit_ darkened by ambient occlusion
    GLuint emptyVao_ = 0;
    std::unique_ptr<OcclusionPass> occlusion_;  // made when a camera first asks for it
    std::map<int, std::unique_ptr<GpuMesh>> meshes_;
    StreamMesh stream_{{3, 4, 2}};
    GLuint instanceBuffer_ = 0;
    std::vector<float> instances_;  // kept from frame to frame, so a frame allocates nothing for them
    std::vector<Run> runs_;
    size_t opaqueRuns_ = 0;  // runs_ from here on are glass
    GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
};

}  // namespace carpark::client
