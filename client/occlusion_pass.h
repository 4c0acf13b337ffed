#pragma once
// Screen-space ambient occlusion: the scene's depths are drawn into a picture of their own, the
// creases in it (where the surface around a point folds towards the camera) are found at half the
// resolution, and the lit pass darkens each pixel by them, spread back over the full resolution
// along outlines.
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

    // GLSL for the lit pass: float Darkening(), the share of the fragment's colour its creases
    // take away, from the uniforms that Use sets.
    static const char* kDarkening;

    // Binds the framebuffer, sized to the window, that takes the scene's depths, and clears it.
    void Begin(int width, int height);
    // Finds the creases in the depths drawn since Begin; leaves the window's framebuffer bound.
    void Find(const OcclusionSettings& settings);
    // Gives the lit program, in use, the creases Find found (on texture `unit`) and its uniforms.
    void Use(Shader& lit, int unit, const OcclusionSettings& settings) const;

private:
    int HalfWidth() const { return (width_ + 1) / 2; }
    int HalfHeight() const { return (height_ + 1) / 2; }
    Shader occlusionShader_;
    GLuint framebuffer_ = 0, depth_ = 0, vao_ = 0;
    GLuint halfFramebuffer_ = 0, occlusion_ = 0;  // the occlusion and the distance it was found at
    int width_ = 0, height_ = 0;
};

}  // namespace carpark::client
