#include "client/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/ambient_occlusion.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/reflection_probe.h"

namespace carpark::client {

namespace {

constexpr int kMaxLights = 8;
constexpr int kShadowSize = 2048;

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel, uViewProj, uShadowMatrix;
uniform mat3 uNormalMatrix;
out vec3 vWorld, vNormal;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
})";

// Blinn-Phong with a metallic/smoothness finish: metals tint their highlights and reflections,
// smooth surfaces reflect the sky and the ground more, at grazing angles most.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld, vNormal;
in vec4 vShadow;
out vec4 fragColor;
uniform vec4 uColor;
uniform float uMetallic, uSmoothness;
uniform vec3 uEye, uSky, uGround, uFog;
uniform float uFogDensity, uReflection;
uniform int uLightCount, uShadowLight;
uniform vec4 uLightPos[8], uLightDir[8], uLightColor[8];
uniform sampler2DShadow uShadowMap;

float Shadow() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - 0.0015));
    return lit / 9.0;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / distance;
    if (dot(n, v) < 0.0) n = -n;  // thin planes seen from below
    vec3 albedo = uColor.rgb;
    vec3 diffuse = albedo * (1.0 - uMetallic);
    vec3 specular = mix(vec3(0.04), albedo, uMetallic);
    float shininess = exp2(10.0 * uSmoothness + 1.0);

    vec3 color = diffuse * mix(uGround, uSky, n.y * 0.5 + 0.5) * 0.9;
    vec3 r = reflect(-v, n);
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
    vec3 f = specular + (max(vec3(uSmoothness), specular) - specular) * fresnel;
    vec3 environment = mix(uGround, uSky * 1.2, smoothstep(-0.15, 0.15, r.y));
    color += environment * f * uSmoothness * uReflection;
    // A metal has no diffuse colour: it shows the sky and the ground it mirrors, blurred the
    // rougher it is, as bright as a paint's ambient light (the probe adds its sharp share above),
    // and the sheen of the lit room around it.
    vec3 mirrored = mix(mix(uGround, uSky, r.y * 0.5 + 0.5), environment, uSmoothness);
    color += specular * uMetallic * mirrored * 0.9;
    vec3 sheen = vec3(0.0);

    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float attenuation = 1.0;
        if (uLightPos[i].w < 0.5) {
            l = -uLightDir[i].xyz;
            if (i == uShadowLight) attenuation = Shadow();
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            // The engine's falloff: bright near the lamp, a quarter left at a third of its range,
            // and nothing at the range itself.
            float x = dist / uLightColor[i].w;
            float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
            attenuation = window * window / (1.0 + 25.0 * x * x);
            if (uLightPos[i].w > 1.5) {
                float c = dot(-l, uLightDir[i].xyz);
                attenuation *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.25), c);
            }
        }
        float ndl = max(dot(n, l), 0.0);
        vec3 h = normalize(l + v);
        float highlight = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.0;
        color += (diffuse + specular * highlight) * uLightColor[i].rgb * ndl * attenuation;
        sheen += uLightColor[i].rgb * ndl * attenuation;
    }
    color += specular * uMetallic * sheen * 0.5;
    // Bright light rolls off into white instead of clipping flat.
    vec3 over = max(color - 0.8, 0.0);
    color = min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    color = mix(uFog, color, exp(-uFogDensity * distance));
    fragColor = vec4(color, uColor.a);
})";

// The sky: the camera's clear colour overhead, paler towards a hazy horizon, with a glow where
// the sun is. Below the horizon the haze goes on, so the edge of the world fades into it.
const char* kSkyVertex = R"(#version 330 core
uniform vec3 uForward, uRight, uUp;
uniform vec2 uTanHalf;
out vec3 vDirection;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDirection = uForward + p.x * uTanHalf.x * uRight + p.y * uTanHalf.y * uUp;
    gl_Position = vec4(p, 0.0, 1.0);
})";

const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
out vec4 fragColor;
uniform vec3 uSky, uHaze, uSunDirection, uSunColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c = mix(uHaze, uSky, pow(clamp(d.y, 0.0, 1.0), 0.6));
    float sun = max(dot(d, -uSunDirection), 0.0);
    c += uSunColor * (pow(sun, 600.0) * 0.8 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(c, 1.0);
})";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel, uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); })";

const char* kDepthFragment = R"(#version 330 core
void main() {})";

const char* kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vCorner;
void main() { vColor = aColor; vCorner = aCorner; gl_Position = uViewProj * vec4(aPosition, 1.0); })";

// Particles are soft discs (corners at distance 1 or more fade out); lines have no corners.
const char* kUnlitFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.4, 1.0, length(vCorner)))); })";

// The object's local-to-world matrix through its parents.
Mat4 WorldMatrix(const Transform& t) {
    Mat4 m = TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    for (const Transform* p = t.parent(); p; p = p->parent()) m = TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
    return m;
}

// Inverse transpose of the upper 3×3, column-major, for normals under non-uniform scale.
void NormalMatrix(const Mat4& m, float out[9]) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    float s = std::abs(det) < 1e-12f ? 0 : 1 / det;
    // Cofactor matrix / det is the inverse transpose.
    float cof[3][3] = {{A, B, C},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row][col] * s;
}

Vector3 ToVector(const Color& c) { return {c.r, c.g, c.b}; }

void PushVertex(std::vector<float>& v, Vector3 p, const Color& c, Vector2 corner) {
    v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, corner.x, corner.y});
}

// Two triangles a-b-c, a-c-d; a sprite gets its corners for the round fade.
void PushQuad(std::vector<float>& v, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Color& col, bool sprite) {
    const Vector3 points[] = {a, b, c, a, c, d};
    const Vector2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 6; ++i) PushVertex(v, points[i], col, sprite ? corners[i] : Vector2{});
}

}  // namespace

struct SceneRenderer::Frame {
    Mat4 viewProj;
    Vector3 eye, cameraRight, cameraUp;
    Mat4 shadowMatrix;
    int shadowLight = -1;
    // The meshes to draw, placed once for both the shadow and the main pass; the transparent
    // ones far to near.
    struct Item {
        const MeshRenderer* renderer;
        Mat4 model;
        float depth;
    };
    std::vector<Item> opaque, transparent;
};

SceneRenderer::SceneRenderer()
    : lit_(kLitVertex, kLitFragment),
      depth_(kDepthVertex, kDepthFragment),
      unlit_(kUnlitVertex, kUnlitFragment),
      sky_(kSkyVertex, kSkyFragment) {
    glGenVertexArrays(1, &emptyVao_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
}

const GpuMesh& SceneRenderer::Mesh(PrimitiveShape shape, float capHeight) {
    // Capsules differ by how round their ends are; a hundredth of the height is close enough.
    int capKey = shape == PrimitiveShape::Capsule ? std::clamp(static_cast<int>(std::lround(capHeight * 100)), 1, 50) : 0;
    int key = static_cast<int>(shape) * 1000 + capKey;
    auto& slot = meshes_[key];
    if (!slot) {
        switch (shape) {
            case PrimitiveShape::Box: slot = std::make_unique<GpuMesh>(BoxMesh()); break;
            case PrimitiveShape::Sphere: slot = std::make_unique<GpuMesh>(SphereMesh()); break;
            case PrimitiveShape::Cylinder: slot = std::make_unique<GpuMesh>(CylinderMesh()); break;
            case PrimitiveShape::Capsule: slot = std::make_unique<GpuMesh>(CapsuleMesh(static_cast<float>(capKey) / 100)); break;
            case PrimitiveShape::Plane: slot = std::make_unique<GpuMesh>(PlaneMesh()); break;
        }
    }
    return *slot;
}

void SceneRenderer::Draw(const Engine& engine, int width, int height, const std::function<void()>& background) {
    Camera* camera = Camera::Main(engine);
    const AmbientOcclusion* occlusion = camera ? camera->object().Get<AmbientOcclusion>() : nullptr;
    if (occlusion && !occlusion->isActiveAndEnabled()) occlusion = nullptr;
    if (occlusion && width > 0 && height > 0) {
        if (!occlusion_) occlusion_ = std::make_unique<OcclusionPass>();
        target_ = occlusion_->Begin(width, height);
    } else {
        target_ = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    Color sky = camera ? camera->clearColor : Color::Black();
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || width <= 0 || height <= 0) {
        if (background) background();
        return;
    }

    const Transform& eye = camera->transform();
    Frame frame;
    frame.eye = eye.Position();
    Quaternion rotation = eye.Rotation();
    frame.cameraRight = rotation * Vector3{1, 0, 0};
    frame.cameraUp = rotation * Vector3{0, 1, 0};
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    frame.viewProj = Perspective(camera->fieldOfView, aspect, camera->nearClipPlane, camera->farClipPlane) *
                     View(frame.eye, rotation);
    GatherMeshes(engine, frame);

    std::vector<Light*> lights;
    for (Light* l : engine.FindAll<Light>())
        if (l->enabled()) lights.push_back(l);
    // The brightest lights win when there are more than the shader takes; the sun always first.
    std::stable_sort(lights.begin(), lights.end(), [](const Light* a, const Light* b) {
        bool sa = a->type == LightType::Directional, sb = b->type == LightType::Directional;
        return sa != sb ? sa : a->intensity > b->intensity;
    });
    if (lights.size() > kMaxLights) lights.resize(kMaxLights);
    float pos[4 * kMaxLights] = {}, dir[4 * kMaxLights] = {}, col[4 * kMaxLights] = {};
    for (size_t i = 0; i < lights.size(); ++i) {
        const Light& l = *lights[i];
        Vector3 p = l.transform().Position(), d = l.transform().Forward();
        float type = l.type == LightType::Directional ? 0.f : l.type == LightType::Point ? 1.f : 2.f;
        float cosHalf = std::cos(l.spotAngle * 0.5f * kPi / 180.0f);
        float* pp = pos + 4 * i;
        float* dd = dir + 4 * i;
        float* cc = col + 4 * i;
        pp[0] = p.x, pp[1] = p.y, pp[2] = p.z, pp[3] = type;
        dd[0] = d.x, dd[1] = d.y, dd[2] = d.z, dd[3] = cosHalf;
        cc[0] = l.color.r * l.intensity, cc[1] = l.color.g * l.intensity, cc[2] = l.color.b * l.intensity;
        cc[3] = std::max(l.range, 0.01f);
    }
    // The sky, then whatever a video shows on the camera's far plane, then the scene.
    // A bright sky pales towards the horizon; a dark one (indoors, at night) hardly does.
    float pale = 0.3f * std::max({sky.r, sky.g, sky.b});
    Vector3 haze{sky.r + (1 - sky.r) * pale, sky.g + (1 - sky.g) * pale, sky.b + (1 - sky.b) * pale};
    {
        Vector3 forward = rotation * Vector3{0, 0, 1}, sunDirection{0, -1, 0}, sunColor{};
        if (!lights.empty() && lights[0]->type == LightType::Directional) {
            sunDirection = lights[0]->transform().Forward();
            sunColor = ToVector(lights[0]->color) * std::min(lights[0]->intensity, 1.5f);
        }
        float tanHalf = std::tan(camera->fieldOfView * kPi / 360.0f);
        sky_.Use();
        glUniform3f(sky_.Uniform("uForward"), forward.x, forward.y, forward.z);
        glUniform3f(sky_.Uniform("uRight"), frame.cameraRight.x, frame.cameraRight.y, frame.cameraRight.z);
        glUniform3f(sky_.Uniform("uUp"), frame.cameraUp.x, frame.cameraUp.y, frame.cameraUp.z);
        glUniform2f(sky_.Uniform("uTanHalf"), tanHalf * aspect, tanHalf);
        glUniform3f(sky_.Uniform("uSky"), sky.r, sky.g, sky.b);
        glUniform3f(sky_.Uniform("uHaze"), haze.x, haze.y, haze.z);
        glUniform3f(sky_.Uniform("uSunDirection"), sunDirection.x, sunDirection.y, sunDirection.z);
        glUniform3f(sky_.Uniform("uSunColor"), sunColor.x, sunColor.y, sunColor.z);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    if (background) background();

    if (!lights.empty() && lights[0]->type == LightType::Directional) {
        frame.shadowLight = 0;
        Vector3 sunDir = lights[0]->transform().Forward();
        // The shadow covers the ground in front of the camera; the map follows the camera.
        Vector3 focus = frame.eye + Normalized(ProjectOnPlane(rotation * Vector3{0, 0, 1}, Vector3::Up()) + Vector3{0, 0.001f, 0}) * 12;
        focus.y = 0;
        const float reach = 30;
        Quaternion sunRotation = Quaternion::LookRotation(sunDir, std::abs(sunDir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3::Up());
        frame.shadowMatrix = Ortho(-reach, reach, -reach, reach, 0.1f, 200) * View(focus - sunDir * 100, sunRotation);
        DrawShadowMap(frame);
        glViewport(0, 0, width, height);
    }
    lit_.Use();
    Vector3 skyV = ToVector(sky);
    glUniform1i(lit_.Uniform("uLightCount"), static_cast<int>(lights.size()));
    glUniform4fv(lit_.Uniform("uLightPos"), kMaxLights, pos);
    glUniform4fv(lit_.Uniform("uLightDir"), kMaxLights, dir);
    glUniform4fv(lit_.Uniform("uLightColor"), kMaxLights, col);
    glUniform1i(lit_.Uniform("uShadowLight"), frame.shadowLight);
    glUniformMatrix4fv(lit_.Uniform("uShadowMatrix"), 1, GL_FALSE, frame.shadowMatrix.m);
    glUniform3f(lit_.Uniform("uEye"), frame.eye.x, frame.eye.y, frame.eye.z);
    glUniform3f(lit_.Uniform("uSky"), skyV.x * 0.7f + 0.15f, skyV.y * 0.7f + 0.15f, skyV.z * 0.7f + 0.15f);
    glUniform3f(lit_.Uniform("uGround"), 0.16f, 0.15f, 0.14f);
    glUniform3f(lit_.Uniform("uFog"), haze.x, haze.y, haze.z);
    glUniform1f(lit_.Uniform("uFogDensity"), 3.5f / std::max(camera->farClipPlane, 1.0f));
    // Reflections are as strong as the scene's reflection probe says (full without one).
    float reflection = 1;
    if (const ReflectionProbe* probe = engine.FindFirst<ReflectionProbe>())
        reflection = std::clamp(probe->intensity, 0.0f, 2.0f);
    glUniform1f(lit_.Uniform("uReflection"), reflection);
    glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, frame.viewProj.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(lit_.Uniform("uShadowMap"), 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    DrawMeshes(frame, lit_, false);
    DrawEffects(engine, frame);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (target_) {
        occlusion_->Resolve({occlusion->intensity, occlusion->radius, camera->nearClipPlane, camera->farClipPlane,
                             camera->fieldOfView});
        target_ = 0;
    }
}

void SceneRenderer::DrawShadowMap(const Frame& frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2, 4);
    depth_.Use();
    glUniformMatrix4fv(depth_.Uniform("uViewProj"), 1, GL_FALSE, frame.shadowMatrix.m);
    DrawMeshes(frame, depth_, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

void SceneRenderer::GatherMeshes(const Engine& engine, Frame& frame) {
    using Item = Frame::Item;
    for (const MeshRenderer* r : engine.FindAll<MeshRenderer>()) {
        if (!r->enabled() || !r->material) continue;
        Vector3 size = r->size;
        if (r->shape == PrimitiveShape::Plane) size.y = 1;
        Mat4 model = WorldMatrix(r->transform()) * TRS(r->center, r->rotation, size);
        Vector3 at{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        Item item{r, model, SqrMagnitude(at - frame.eye)};
        (r->material->color.a < 0.999f ? frame.transparent : frame.opaque).push_back(item);
    }
    std::sort(frame.transparent.begin(), frame.transparent.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

void SceneRenderer::DrawMeshes(const Frame& frame, Shader& shader, bool shadowPass) {
    using Item = Frame::Item;
    auto draw = [&](const Item& item) {
        const MeshRenderer& r = *item.renderer;
        glUniformMatrix4fv(shader.Uniform("uModel"), 1, GL_FALSE, item.model.m);
        if (!shadowPass) {
            float normal[9];
            NormalMatrix(item.model, normal);
            glUniformMatrix3fv(shader.Uniform("uNormalMatrix"), 1, GL_FALSE, normal);
            const Material& m = *r.material;
            glUniform4f(shader.Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform1f(shader.Uniform("uMetallic"), std::clamp(m.GetFloat("_Metallic"), 0.0f, 1.0f));
            glUniform1f(shader.Uniform("uSmoothness"), std::clamp(m.GetFloat("_Glossiness"), 0.0f, 1.0f));
        }
        float cap = r.size.y > 0 ? (r.size.x + r.size.z) * 0.25f / r.size.y : 0.5f;
        Mesh(r.shape, cap).Draw();
    };
    for (const Item& item : frame.opaque) draw(item);
    if (shadowPass || frame.transparent.empty()) return;  // glass casts no shadow
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Glass that lies in a solid face (a window on a cabin) shows over it instead of flickering.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    for (const Item& item : frame.transparent) draw(item);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawEffects(const Engine& engine, const Frame& frame) {
    std::vector<float> v;
    for (const LineRenderer* line : engine.FindAll<LineRenderer>()) {
        if (!line->enabled() || line->positions.size() < 2) continue;
        Color c = Tinted(line->color, line->material);
        float half = line->width * 0.5f;
        for (size_t i = 0; i + 1 < line->positions.size(); ++i) {
            Vector3 a = line->positions[i], b = line->positions[i + 1];
            // A ribbon facing the camera.
            Vector3 side = Normalized(Cross(b - a, frame.eye - (a + b) * 0.5f)) * half;
            PushQuad(v, a - side, b - side, b + side, a + side, c, false);
        }
    }
    for (const ParticleSystem* system : engine.FindAll<ParticleSystem>()) {
        if (!system->enabled()) continue;
        Color base = Tinted(system->startColor, system->material);
        float half = system->startSize * 0.5f;
        for (const Particle& p : system->particles()) {
            Color c = base;
            c.a *= 1 - std::clamp(p.age / std::max(p.lifetime, 1e-3f), 0.0f, 1.0f);
            Vector3 r = frame.cameraRight * half, u = frame.cameraUp * half;
            PushQuad(v, p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, c, true);
        }
    }
    if (v.empty()) return;
    unlit_.Use();
    glUniformMatrix4fv(unlit_.Uniform("uViewProj"), 1, GL_FALSE, frame.viewProj.m);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    stream_.Draw(v);
    glDepthMask(GL_TRUE);
}

}  // namespace carpark::client
