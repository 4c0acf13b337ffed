#include "client/occlusion_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace carpark::client {

namespace {

const char* kVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
})";

// Worked out at half the window's resolution, from the full depth picture. On a plane the inverse
// of the depth changes linearly across the screen, so two samples on opposite sides of a point
// average to the point's own: no darkening. In a crease they come out nearer than the point (their
// inverse depth larger); past an object's outline (a depth jump larger than the radius) a sample
// does not count. Writes the occlusion and the distance it was found at, for the upsample.
const char* kOcclusionFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uDepth;
uniform vec2 uTexel;  // of the full picture
uniform float uNear, uFar, uRadius, uPixelsPerMetreAtOne;

float Distance(vec2 uv) {
    float z = texture(uDepth, uv).r * 2.0 - 1.0;
    return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
}

void main() {
    float depth = texture(uDepth, vUv).r;
    if (depth >= 1.0) { fragColor = vec4(0.0, uFar, 0.0, 1.0); return; }
    float z = Distance(vUv);
    float reach = clamp(uRadius * uPixelsPerMetreAtOne / z, 2.0, 24.0);
    float occlusion = 0.0;
    const int kDirections = 4;
    for (int i = 0; i < kDirections; ++i) {
        float a = 3.14159265 * (float(i) + 0.5) / float(kDirections);
        for (int s = 1; s <= 2; ++s) {
            vec2 offset = vec2(cos(a), sin(a)) * reach * float(s) * 0.5 * uTexel;
            float z1 = Distance(vUv + offset), z2 = Distance(vUv - offset);
            if (abs(z1 - z) > uRadius || abs(z2 - z) > uRadius) continue;
            float fold = (1.0 / z1 + 1.0 / z2) * 0.5 * z - 1.0;
            occlusion += smoothstep(0.004, 0.03, fold) / float(s);  // the near ring counts most
        }
    }
    occlusion /= float(kDirections) * 1.5;
    fragColor = vec4(occlusion, z, 0.0, 1.0);
})";

}  // namespace

// Full resolution, in the lit pass: each pixel takes the four half-resolution occlusions around it,
// weighted by nearness and by how close their distance is to its own, so a crease never bleeds
// across an outline onto what lies behind it.
const char* OcclusionPass::kDarkening = R"(
uniform sampler2D uOcclusion;
uniform float uOcclusionNear, uOcclusionFar, uOcclusionStrength, uPerHalfRadius;  // 0.4 × intensity, 2 / radius
uniform vec2 uHalfPerPixel;  // the half-resolution picture's size over the window's
uniform ivec2 uHalfSize;

float Darkening() {
    float n = uOcclusionNear, f = uOcclusionFar;
    float z = 2.0 * n * f / (f + n - (gl_FragCoord.z * 2.0 - 1.0) * (f - n));
    vec2 at = gl_FragCoord.xy * uHalfPerPixel - 0.5;
    vec2 base = floor(at), t = at - base;
    float sum = 0.0, weights = 0.0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            ivec2 texel = clamp(ivec2(base) + ivec2(i, j), ivec2(0), uHalfSize - 1);
            vec2 near4 = texelFetch(uOcclusion, texel, 0).rg;
            float w = (i == 0 ? 1.0 - t.x : t.x) * (j == 0 ? 1.0 - t.y : t.y) + 1e-3;
            w /= 1e-3 + abs(near4.y - z) * uPerHalfRadius;
            sum += near4.r * w;
            weights += w;
        }
    return uOcclusionStrength * sum / weights;
})";

OcclusionPass::OcclusionPass() : occlusionShader_(kVertex, kOcclusionFragment) {
    glGenVertexArrays(1, &vao_);
    glGenFramebuffers(1, &framebuffer_);
    glGenFramebuffers(1, &halfFramebuffer_);
    glGenTextures(1, &depth_);
    glGenTextures(1, &occlusion_);
}

OcclusionPass::~OcclusionPass() {
    glDeleteTextures(1, &occlusion_);
    glDeleteFramebuffers(1, &halfFramebuffer_);
    glDeleteTextures(1, &depth_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteVertexArrays(1, &vao_);
}

void OcclusionPass::Begin(int width, int height) {
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        auto setUp = [](GLuint texture, GLint format, GLenum layout, GLenum type, int w, int h) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, type, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        };
        setUp(depth_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width, height);  // as WebGL 2 takes it
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        const GLenum noColor = GL_NONE;
        glDrawBuffers(1, &noColor);
        glReadBuffer(GL_NONE);
        setUp(occlusion_, GL_RG16F, GL_RG, GL_HALF_FLOAT, HalfWidth(), HalfHeight());
        glBindFramebuffer(GL_FRAMEBUFFER, halfFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, occlusion_, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void OcclusionPass::Find(const OcclusionSettings& s) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glActiveTexture(GL_TEXTURE0);

    glBindFramebuffer(GL_FRAMEBUFFER, halfFramebuffer_);
    glViewport(0, 0, HalfWidth(), HalfHeight());
    occlusionShader_.Use();
    glUniform1i(occlusionShader_.Uniform("uDepth"), 1);
    glUniform2f(occlusionShader_.Uniform("uTexel"), 1.0f / static_cast<float>(width_),
                1.0f / static_cast<float>(height_));
    glUniform1f(occlusionShader_.Uniform("uNear"), s.nearPlane);
    glUniform1f(occlusionShader_.Uniform("uFar"), s.farPlane);
    glUniform1f(occlusionShader_.Uniform("uRadius"), s.radius);
    float pixelsPerMetre = static_cast<float>(height_) * 0.5f / std::tan(s.fieldOfView * kPi / 360.0f);
    glUniform1f(occlusionShader_.Uniform("uPixelsPerMetreAtOne"), pixelsPerMetre);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Drawn().Add(1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
}

void OcclusionPass::Use(Shader& lit, int unit, const OcclusionSettings& s) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, occlusion_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(lit.Uniform("uOcclusion"), unit);
    glUniform1f(lit.Uniform("uOcclusionNear"), s.nearPlane);
    glUniform1f(lit.Uniform("uOcclusionFar"), s.farPlane);
    glUniform1f(lit.Uniform("uOcclusionStrength"), 0.4f * std::clamp(s.intensity, 0.0f, 2.0f));
    glUniform1f(lit.Uniform("uPerHalfRadius"), 2 / std::max(s.radius, 1e-4f));
    glUniform2f(lit.Uniform("uHalfPerPixel"), static_cast<float>(HalfWidth()) / static_cast<float>(width_),
                static_cast<float>(HalfHeight()) / static_cast<float>(height_));
    glUniform2i(lit.Uniform("uHalfSize"), HalfWidth(), HalfHeight());
}

}  // namespace carpark::client
