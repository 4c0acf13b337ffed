#pragma once
// Screen-space ambient occlusion: the scene is drawn into a picture of its own, then copied to
// the window darkened in its creases (where the surface around a point folds towards the camera).
// The creases are found at half the resolution and spread back over the full one along outlines.
#include "client/gpu_mesh.h"
#include "client/shader.h"

namespace carpark::client {

struct OcclusionSettings {
    float intensity = 1;
    float radius = 0.3f;  // metres
    float nearPlane = 0.3f, farPlane = 1000, fieldOfView = 60;
};

class OcclusionPass {
public:
    OcclusionPass();
    ~OcclusionPass();
    OcclusionPass(const OcclusionPass&) = delete;
    OcclusionPass& operator=(const OcclusionPass&) = delete;

    // The framebuffer to draw the scene into, sized to the window.
    GLuint Begin(int width, int height);
    // Draws the darkened picture into the window's framebuffer.
    void Resolve(const OcclusionSettings& settings);

private:
    int HalfWidth() const { return (width_ + 1) / 2; }
    int HalfHeight() const { return (height_ + 1) / 2; }
    Shader occlusionShader_, resolveShader_;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    GLuint halfFramebuffer_ = 0, occlusion_ = 0;  // the occlusion and the distance it was found at
    int width_ = 0, height_ = 0;
};

}  // namespace carpark::client
