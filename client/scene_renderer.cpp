#include "client/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/light_reach.h"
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

constexpr int kSceneLights = 32;   // point, spot and extra directional lights the shader holds at once
constexpr int kLightsPerDraw = 4;  // of those, each object is lit by its nearest few
constexpr int kShadowSize = 1024;
constexpr float kShadowDistance = 45;  // metres ahead of the camera that the sun's shadow covers at most
constexpr float kShadowSpan = 42;      // metres the map's side spreads over at most
constexpr float kShadowBias = 0.3f;    // metres towards the sun a surface is taken to be

// Every mesh is drawn instanced: each copy's placement, normal matrix, colour, finish and light
// list are attributes of the copy (locations 2 to 11).
const std::vector<int> kInstanceLayout = {4, 4, 4, 4, 3, 3, 3, 4, 2, 4};
constexpr int kInstanceFloats = 35;

// Where a copy's vertex lands, worked out alike by every pass that draws the meshes, so that the
// depths the depth-only pass leaves are exactly those the lit pass then meets.
const char* kPlaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProj;
invariant gl_Position;
vec4 Place(out vec4 world) {
    world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    return uViewProj * world;
})";

const std::string kLitVertex = std::string(kPlaceVertex) + R"(
layout(location = 1) in vec3 aNormal;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec2 aFinish;
layout(location = 11) in vec4 aLights;
uniform mat4 uShadowMatrix;
out vec3 vWorld, vNormal;
out vec4 vShadow, vColor;
flat out vec4 vFinish;  // metallic, smoothness, and the highlight's exponent and scale they give
flat out ivec4 vLights;
void main() {
    vec4 world;
    gl_Position = Place(world);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vShadow = uShadowMatrix * world;
    vColor = aColor;
    float shininess = exp2(10.0 * aFinish.y + 1.0);
    vFinish = vec4(aFinish, shininess, (shininess + 8.0) / 25.0);
    vLights = ivec4(aLights);
})";

// Blinn-Phong with a metallic/smoothness finish: metals tint their highlights and reflections,
// smooth surfaces reflect the sky and the ground more, at grazing angles most. The sun and the
// object's own few nearest lights light it.
const char* kLitFragment = R"(
in vec3 vWorld, vNormal;
in vec4 vShadow, vColor;
flat in vec4 vFinish;
flat in ivec4 vLights;
out vec4 fragColor;
uniform vec3 uEye, uSky, uGround, uFog;
uniform float uFogDensity, uReflection;
uniform vec3 uSunDirection, uSunColor;
uniform vec2 uShadowFade;  // how far from the eye the shadow starts to fade, and over how far it goes
uniform float uShadowBias;
uniform vec4 uLightPos[32], uLightDir[32], uLightColor[32];  // colour × intensity, and 1 / range
uniform sampler2DShadow uShadowMap;

// Four bilinear comparisons half a texel apart: a soft edge three texels wide.
float Shadow(float distance) {
    if (distance >= uShadowFade.x + uShadowFade.y) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 texel = 0.5 / vec2(textureSize(uShadowMap, 0));
    float z = p.z - uShadowBias;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), z)) +
                texture(uShadowMap, vec3(p.xy + vec2(texel.x, -texel.y), z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-texel.x, texel.y), z)) +
                texture(uShadowMap, vec3(p.xy + vec2(texel.x, texel.y), z));
    // Towards the end of what the map covers the shadow fades out rather than ending on a line.
    return mix(lit * 0.25, 1.0, clamp((distance - uShadowFade.x) / uShadowFade.y, 0.0, 1.0));
}

vec3 Lit(vec3 n, vec3 v, vec3 l, vec3 light, vec3 diffuse, vec3 specular) {
    float ndl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float highlight = pow(max(dot(n, h), 0.0), vFinish.z) * vFinish.w;
    return (diffuse + specular * highlight) * light * ndl;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / distance;
    if (dot(n, v) < 0.0) n = -n;  // thin planes seen from below
    float metallic = vFinish.x, smoothness = vFinish.y;
    vec3 albedo = vColor.rgb;
    vec3 diffuse = albedo * (1.0 - metallic);
    vec3 specular = mix(vec3(0.04), albedo, metallic);

    vec3 color = diffuse * mix(uGround, uSky, n.y * 0.5 + 0.5) * 0.9;
    vec3 r = reflect(-v, n);
    float grazing = 1.0 - max(dot(n, v), 0.0), grazing2 = grazing * grazing;
    float fresnel = grazing2 * grazing2 * grazing;
    vec3 f = specular + (max(vec3(smoothness), specular) - specular) * fresnel;
    vec3 environment = mix(uGround, uSky * 1.2, smoothstep(-0.15, 0.15, r.y));
    color += environment * f * smoothness * uReflection;
    // A metal has no diffuse colour: it shows the sky and the ground it mirrors, blurred the
    // rougher it is, as bright as a paint's ambient light (the probe adds its sharp share above),
    // and the sheen of the lit room around it.
    vec3 mirrored = mix(mix(uGround, uSky, r.y * 0.5 + 0.5), environment, smoothness);
    color += specular * metallic * mirrored * 0.9;
    vec3 sheen = vec3(0.0);

    // The shadow is looked up only where the sun would light the surface.
    if (dot(uSunColor, uSunColor) > 0.0 && dot(n, uSunDirection) < 0.0) {
        vec3 sun = uSunColor * Shadow(distance);
        color += Lit(n, v, -uSunDirection, sun, diffuse, specular);
        sheen += sun * max(dot(n, -uSunDirection), 0.0);
    }
    for (int i = 0; i < 4; ++i) {
        int k = vLights[i];
        if (k < 0) break;
        vec3 l;
        float attenuation = 1.0;
        if (uLightPos[k].w < 0.5) {
            l = -uLightDir[k].xyz;
        } else {
            vec3 d = uLightPos[k].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            // The engine's falloff: bright near the lamp, a quarter left at a third of its range,
            // and nothing at the range itself.
            float x = dist * uLightColor[k].w;
            if (x >= 1.0) continue;  // out of its reach
            float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
            attenuation = window * window / (1.0 + 25.0 * x * x);
            if (uLightPos[k].w > 1.5) {
                float c = dot(-l, uLightDir[k].xyz);
                attenuation *= smoothstep(uLightDir[k].w, mix(uLightDir[k].w, 1.0, 0.25), c);
            }
        }
        color += Lit(n, v, l, uLightColor[k].rgb * attenuation, diffuse, specular);
        sheen += uLightColor[k].rgb * attenuation * max(dot(n, l), 0.0);
    }
    color += specular * metallic * sheen * 0.5;
    // Bright light rolls off into white instead of clipping flat.
    vec3 over = max(color - 0.8, 0.0);
    color = min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    color = mix(uFog, color, exp(-uFogDensity * distance));
#ifdef OCCLUSION
    color *= 1.0 - Darkening();
#endif
    fragColor = vec4(color, vColor.a);
})";

// The sky: the camera's clear colour overhead, paler towards a hazy horizon, with a glow where
// the sun is. Below the horizon the haze goes on, so the edge of the world fades into it.
const char* kSkyVertex = R"(
uniform vec3 uForward, uRight, uUp;
uniform vec2 uTanHalf;
out vec3 vDirection;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDirection = uForward + p.x * uTanHalf.x * uRight + p.y * uTanHalf.y * uUp;
    gl_Position = vec4(p, 0.0, 1.0);
})";

const char* kSkyFragment = R"(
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

const std::string kDepthVertex = std::string(kPlaceVertex) + R"(
void main() {
    vec4 world;
    gl_Position = Place(world);
})";

const char* kDepthFragment = R"(
void main() {})";

const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vCorner;
void main() { vColor = aColor; vCorner = aCorner; gl_Position = uViewProj * vec4(aPosition, 1.0); })";

// Particles are soft discs (corners at distance 1 or more fade out); lines have no corners.
const char* kUnlitFragment = R"(
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.4, 1.0, length(vCorner)))); })";

// The object's local-to-world matrix through its parents.
Mat4 WorldMatrix(const Transform& t) {
    Mat4 m = TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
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

// The planes of a view-projection's frustum (Gribb and Hartmann), each as a normal and an offset
// so that the inside is where dot(normal, p) + offset >= 0.
struct Planes {
    float p[6][4];
    explicit Planes(const Mat4& m) {
        for (int i = 0; i < 6; ++i) {
            int row = i / 2;
            float sign = i % 2 ? -1.0f : 1.0f;
            float len = 0;
            for (int c = 0; c < 4; ++c) p[i][c] = m.at(3, c) + sign * m.at(row, c);
            len = std::sqrt(p[i][0] * p[i][0] + p[i][1] * p[i][1] + p[i][2] * p[i][2]);
            for (int c = 0; c < 4 && len > 0; ++c) p[i][c] /= len;
        }
    }
    bool Touches(Vector3 c, float radius) const {
        for (const auto& q : p)
            if (q[0] * c.x + q[1] * c.y + q[2] * c.z + q[3] < -radius) return false;
        return true;
    }
};

}  // namespace

// A mesh to draw, placed once for both the shadow and the main pass, with a sphere around it for
// culling and choosing its lights.
struct SceneRenderer::Item {
    const MeshRenderer* renderer;
    Mat4 model;
    Vector3 centre;
    float radius, depth;
    int mesh;  // the key of its GpuMesh
};

struct SceneRenderer::Frame {
    Mat4 viewProj;
    Vector3 eye, cameraRight, cameraUp;
    Mat4 shadowMatrix;
    std::vector<Item> opaque, transparent;                           // the transparent ones far to near
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};  // the world box around the opaque meshes
    // The lights other than the sun the shader holds this frame.
    struct SceneLight {
        const Light* light;
        Vector3 position, direction;
    };
    std::vector<SceneLight> lights;
};

SceneRenderer::SceneRenderer()
    : lit_(kLitVertex.c_str(), kLitFragment),
      litOccluded_(kLitVertex.c_str(),
                   (std::string("#define OCCLUSION\n") + OcclusionPass::kDarkening + kLitFragment).c_str()),
      depth_(kDepthVertex.c_str(), kDepthFragment),
      unlit_(kUnlitVertex, kUnlitFragment),
      sky_(kSkyVertex, kSkyFragment) {
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Unsigned integers: the one type that OpenGL ES (WebGL 2) takes for a 24-bit depth texture too.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum noColor = GL_NONE;
    glDrawBuffers(1, &noColor);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
}

int SceneRenderer::MeshKey(const MeshRenderer& r) {
    // Capsules differ by how round their ends are; a hundredth of the height is close enough.
    if (r.shape != PrimitiveShape::Capsule) return static_cast<int>(r.shape) * 1000;
    float cap = r.size.y > 0 ? (r.size.x + r.size.z) * 0.25f / r.size.y : 0.5f;
    return static_cast<int>(r.shape) * 1000 + std::clamp(static_cast<int>(std::lround(cap * 100)), 1, 50);
}

const GpuMesh& SceneRenderer::Mesh(int key) {
    auto& slot = meshes_[key];
    if (!slot) {
        switch (static_cast<PrimitiveShape>(key / 1000)) {
            case PrimitiveShape::Box: slot = std::make_unique<GpuMesh>(BoxMesh()); break;
            case PrimitiveShape::Sphere: slot = std::make_unique<GpuMesh>(SphereMesh()); break;
            case PrimitiveShape::Cylinder: slot = std::make_unique<GpuMesh>(CylinderMesh()); break;
            case PrimitiveShape::Capsule:
                slot = std::make_unique<GpuMesh>(CapsuleMesh(static_cast<float>(key % 1000) / 100));
                break;
            case PrimitiveShape::Plane: slot = std::make_unique<GpuMesh>(PlaneMesh()); break;
        }
    }
    return *slot;
}

void SceneRenderer::Draw(const Engine& engine, int width, int height, const std::function<void()>& background) {
    Camera* camera = Camera::Main(engine);
    const AmbientOcclusion* occlusion = camera ? camera->object().Get<AmbientOcclusion>() : nullptr;
    if (occlusion && !occlusion->isActiveAndEnabled()) occlusion = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
    Vector3 forward = rotation * Vector3{0, 0, 1};
    frame.cameraRight = rotation * Vector3{1, 0, 0};
    frame.cameraUp = rotation * Vector3{0, 1, 0};
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    frame.viewProj = Perspective(camera->fieldOfView, aspect, camera->nearClipPlane, camera->farClipPlane) *
                     View(frame.eye, rotation);
    GatherMeshes(engine, frame);

    // The sun is the brightest directional light; it alone casts a shadow. The other lights are
    // the shader's to choose from per object, the ones nearest the camera when there are too many.
    const Light* sun = nullptr;
    for (const Light* l : engine.FindAll<Light>()) {
        if (!l->enabled()) continue;
        if (l->type == LightType::Directional && (!sun || l->intensity > sun->intensity)) {
            if (sun) frame.lights.push_back({sun, sun->transform().Position(), sun->transform().Forward()});
            sun = l;
        } else {
            frame.lights.push_back({l, l->transform().Position(), l->transform().Forward()});
        }
    }
    if (frame.lights.size() > kSceneLights) {
        auto reach = [&](const Frame::SceneLight& s) {
            return s.light->type == LightType::Directional ? -1e9f : Magnitude(s.position - frame.eye) - s.light->range;
        };
        std::stable_sort(frame.lights.begin(), frame.lights.end(),
                         [&](const auto& a, const auto& b) { return reach(a) < reach(b); });
        frame.lights.resize(kSceneLights);
    }
    float pos[4 * kSceneLights] = {}, dir[4 * kSceneLights] = {}, col[4 * kSceneLights] = {};
    for (size_t i = 0; i < frame.lights.size(); ++i) {
        const Light& l = *frame.lights[i].light;
        Vector3 p = frame.lights[i].position, d = frame.lights[i].direction;
        float type = l.type == LightType::Directional ? 0.f : l.type == LightType::Point ? 1.f : 2.f;
        float cosHalf = std::cos(l.spotAngle * 0.5f * kPi / 180.0f);
        float* pp = pos + 4 * i;
        float* dd = dir + 4 * i;
        float* cc = col + 4 * i;
        pp[0] = p.x, pp[1] = p.y, pp[2] = p.z, pp[3] = type;
        dd[0] = d.x, dd[1] = d.y, dd[2] = d.z, dd[3] = cosHalf;
        cc[0] = l.color.r * l.intensity, cc[1] = l.color.g * l.intensity, cc[2] = l.color.b * l.intensity;
        cc[3] = 1 / std::max(l.range, 0.01f);  // the shader multiplies by it
    }
    // A bright sky pales towards the horizon; a dark one (indoors, at night) hardly does.
    float pale = 0.3f * std::max({sky.r, sky.g, sky.b});
    Vector3 haze{sky.r + (1 - sky.r) * pale, sky.g + (1 - sky.g) * pale, sky.b + (1 - sky.b) * pale};
    Vector3 sunDirection{0, -1, 0}, sunColor{};
    if (sun) {
        sunDirection = sun->transform().Forward();
        sunColor = ToVector(sun->color) * sun->intensity;
    }

    float shadowDistance = std::min(camera->farClipPlane, kShadowDistance), shadowBias = 0;
    if (sun) {
        shadowBias = FitShadow(frame, *camera, aspect, sunDirection, &shadowDistance);
        if (shadowBias >= 0) {
            DrawShadowMap(frame);
        } else {
            shadowBias = 0;
            // Everything off the map's side: lit.
            std::fill_n(frame.shadowMatrix.m, 16, 0.0f);
            frame.shadowMatrix.at(0, 3) = 2, frame.shadowMatrix.at(3, 3) = 1;
        }
        glViewport(0, 0, width, height);
    }
    Vector3 skyV = ToVector(sky);
    // Reflections are as strong as the scene's reflection probe says (full without one).
    float reflection = 1;
    if (const ReflectionProbe* probe = engine.FindFirst<ReflectionProbe>())
        reflection = std::clamp(probe->intensity, 0.0f, 2.0f);
    auto setUp = [&](Shader& lit) {
        lit.Use();
        glUniform4fv(lit.Uniform("uLightPos"), kSceneLights, pos);
        glUniform4fv(lit.Uniform("uLightDir"), kSceneLights, dir);
        glUniform4fv(lit.Uniform("uLightColor"), kSceneLights, col);
        glUniform3f(lit.Uniform("uSunDirection"), sunDirection.x, sunDirection.y, sunDirection.z);
        glUniform3f(lit.Uniform("uSunColor"), sunColor.x, sunColor.y, sunColor.z);
        glUniformMatrix4fv(lit.Uniform("uShadowMatrix"), 1, GL_FALSE, frame.shadowMatrix.m);
        glUniform1f(lit.Uniform("uShadowBias"), shadowBias);
        glUniform2f(lit.Uniform("uShadowFade"), shadowDistance * 0.8f, shadowDistance * 0.2f);
        glUniform3f(lit.Uniform("uEye"), frame.eye.x, frame.eye.y, frame.eye.z);
        glUniform3f(lit.Uniform("uSky"), skyV.x * 0.7f + 0.15f, skyV.y * 0.7f + 0.15f, skyV.z * 0.7f + 0.15f);
        glUniform3f(lit.Uniform("uGround"), 0.16f, 0.15f, 0.14f);
        glUniform3f(lit.Uniform("uFog"), haze.x, haze.y, haze.z);
        glUniform1f(lit.Uniform("uFogDensity"), 3.5f / std::max(camera->farClipPlane, 1.0f));
        glUniform1f(lit.Uniform("uReflection"), reflection);
        glUniformMatrix4fv(lit.Uniform("uViewProj"), 1, GL_FALSE, frame.viewProj.m);
        glUniform1i(lit.Uniform("uShadowMap"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    // The depths alone first, then the colour only where a mesh is the nearest: each pixel is lit
    // once, however many meshes lie behind it. With ambient occlusion the depths go to a picture
    // of their own first, where the creases are found, and then to the window's depths; the lit
    // pass darkens the creases as it draws.
    depth_.Use();
    glUniformMatrix4fv(depth_.Uniform("uViewProj"), 1, GL_FALSE, frame.viewProj.m);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    OcclusionSettings creases;
    if (occlusion) {
        creases = {occlusion->intensity, occlusion->radius, camera->nearClipPlane, camera->farClipPlane,
                   camera->fieldOfView};
        if (!occlusion_) occlusion_ = std::make_unique<OcclusionPass>();
        occlusion_->Begin(width, height);
        DrawMeshes(frame, false);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        occlusion_->Find(creases);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        depth_.Use();
        DrawOpaque();
    } else {
        DrawMeshes(frame, false);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Shader& opaque = occlusion ? litOccluded_ : lit_;
    setUp(opaque);
    if (occlusion) occlusion_->Use(opaque, 1, creases);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    DrawOpaque();
    // The sky, then whatever a video shows on the camera's far plane, only where no mesh is: at
    // the far plane's depth, behind everything drawn.
    glDepthRange(1, 1);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    {
        Vector3 skySun = sunColor * (sun ? std::min(sun->intensity, 1.5f) / std::max(sun->intensity, 1e-6f) : 0.0f);
        float tanHalf = std::tan(camera->fieldOfView * kPi / 360.0f);
        sky_.Use();
        glUniform3f(sky_.Uniform("uForward"), forward.x, forward.y, forward.z);
        glUniform3f(sky_.Uniform("uRight"), frame.cameraRight.x, frame.cameraRight.y, frame.cameraRight.z);
        glUniform3f(sky_.Uniform("uUp"), frame.cameraUp.x, frame.cameraUp.y, frame.cameraUp.z);
        glUniform2f(sky_.Uniform("uTanHalf"), tanHalf * aspect, tanHalf);
        glUniform3f(sky_.Uniform("uSky"), sky.r, sky.g, sky.b);
        glUniform3f(sky_.Uniform("uHaze"), haze.x, haze.y, haze.z);
        glUniform3f(sky_.Uniform("uSunDirection"), sunDirection.x, sunDirection.y, sunDirection.z);
        glUniform3f(sky_.Uniform("uSunColor"), skySun.x, skySun.y, skySun.z);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        Drawn().Add(1);
    }
    if (background) background();
    glEnable(GL_DEPTH_TEST);
    glDepthRange(0, 1);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Then the glass, over both.
    setUp(lit_);
    DrawGlass();
    DrawEffects(engine, frame);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// The sun's view of the part of the camera's frustum the shadow covers, turned so that the
// camera's forward is the map's up (the slice then fills the map best) and moved by whole texels
// so that its edges do not crawl as the camera moves. The slice reaches kShadowDistance, or less
// where that would spread the map over more than kShadowSpan: a small room is covered whole, an
// open scene near the camera. Returns the depth bias in the map's depth units, or below 0 when no
// shadow falls in view; *distance is how far the map reaches.
float SceneRenderer::FitShadow(Frame& frame, const Camera& camera, float aspect, Vector3 sunDir, float* distance) {
    Vector3 forward = Normalized(Cross(frame.cameraRight, frame.cameraUp));
    Vector3 up = ProjectOnPlane(forward, sunDir);
    if (SqrMagnitude(up) < 1e-6f) up = ProjectOnPlane(frame.cameraUp, sunDir);
    Quaternion sunRotation = Quaternion::LookRotation(sunDir, Normalized(up));
    Vector3 lx = sunRotation * Vector3{1, 0, 0}, ly = sunRotation * Vector3{0, 1, 0};
    float tanV = std::tan(camera.fieldOfView * kPi / 360.0f), tanH = tanV * aspect;
    float lo[3], hi[3];
    auto fit = [&](float reach) {
        for (int i = 0; i < 3; ++i) lo[i] = 1e30f, hi[i] = -1e30f;
        auto include = [&](Vector3 p) {
            float c[3] = {Dot(lx, p), Dot(ly, p), Dot(sunDir, p)};
            for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
        };
        // The slice's corners, near then far, and where its edges cross the heights between
        // which anything stands: only that part of the slice can show a shadow.
        Vector3 corners[8];
        int n = 0;
        for (float z : {camera.nearClipPlane, reach})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    corners[n++] = frame.eye + forward * z + frame.cameraRight * (sx * z * tanH) +
                                   frame.cameraUp * (sy * z * tanV);
        const int edges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const Vector3& c : corners)
            if (c.y >= frame.low.y && c.y <= frame.high.y) include(c);
        for (const auto& e : edges) {
            Vector3 a = corners[e[0]], b = corners[e[1]];
            for (float y : {frame.low.y, frame.high.y})
                if ((a.y - y) * (b.y - y) < 0) include(a + (b - a) * ((y - a.y) / (b.y - a.y)));
        }
        // Nor can anything outside the box around all the meshes: its corners bound the map too.
        float box[3][2] = {{1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, -1e30f}};
        for (int k = 0; k < 8; ++k) {
            Vector3 p{k & 1 ? frame.high.x : frame.low.x, k & 2 ? frame.high.y : frame.low.y,
                      k & 4 ? frame.high.z : frame.low.z};
            float c[3] = {Dot(lx, p), Dot(ly, p), Dot(sunDir, p)};
            for (int i = 0; i < 3; ++i) box[i][0] = std::min(box[i][0], c[i]), box[i][1] = std::max(box[i][1], c[i]);
        }
        for (int i = 0; i < 2; ++i) lo[i] = std::max(lo[i], box[i][0]), hi[i] = std::min(hi[i], box[i][1]);
        return std::max(hi[0] - lo[0], hi[1] - lo[1]);
    };
    float reach = std::min(camera.farClipPlane, kShadowDistance);
    for (int tries = 0; tries < 3; ++tries) {
        float span = fit(reach);
        if (!(span > kShadowSpan)) break;
        reach *= kShadowSpan / span;
    }
    *distance = reach;
    if (!(lo[0] < hi[0]) || !(lo[1] < hi[1])) return -1;  // nothing stands where the camera looks
    // Each side of the map fits its own extent: the slice is wider than it is deep.
    float sizeX = std::ceil(std::max(hi[0] - lo[0], 1.0f)), sizeY = std::ceil(std::max(hi[1] - lo[1], 1.0f));
    float texelX = sizeX / kShadowSize, texelY = sizeY / kShadowSize;
    float cx = std::round((lo[0] + hi[0]) * 0.5f / texelX) * texelX,
          cy = std::round((lo[1] + hi[1]) * 0.5f / texelY) * texelY;
    // Whatever stands between the sun and the slice casts into it.
    float zNear = lo[2] - 150, zFar = hi[2] + 1;
    frame.shadowMatrix = Ortho(cx - sizeX / 2, cx + sizeX / 2, cy - sizeY / 2, cy + sizeY / 2, zNear, zFar) *
                         View({}, sunRotation);
    return kShadowBias / (zFar - zNear);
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
    DrawMeshes(frame, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::GatherMeshes(const Engine& engine, Frame& frame) {
    for (const MeshRenderer* r : engine.FindAll<MeshRenderer>()) {
        if (!r->enabled() || !r->material) continue;
        Vector3 size = r->size;
        if (r->shape == PrimitiveShape::Plane) size.y = 1;
        Mat4 model = WorldMatrix(r->transform()) * TRS(r->center, r->rotation, size);
        Vector3 at{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        // Every shape fits in the unit cube the model matrix places.
        Item item{r, model, at, BoxRadius(model), SqrMagnitude(at - frame.eye), MeshKey(*r)};
        bool glass = r->material->color.a < 0.999f;
        (glass ? frame.transparent : frame.opaque).push_back(item);
        if (!glass) {
            // A plane is flat in its own y.
            float half[3];
            for (int i = 0; i < 3; ++i)
                half[i] = 0.5f * (std::abs(model.at(i, 0)) + std::abs(model.at(i, 2)) +
                                  (r->shape == PrimitiveShape::Plane ? 0.0f : std::abs(model.at(i, 1))));
            frame.low = {std::min(frame.low.x, at.x - half[0]), std::min(frame.low.y, at.y - half[1]),
                         std::min(frame.low.z, at.z - half[2])};
            frame.high = {std::max(frame.high.x, at.x + half[0]), std::max(frame.high.y, at.y + half[1]),
                          std::max(frame.high.z, at.z + half[2])};
        }
    }
    // Opaque copies of one mesh together, near to far within them (what is hidden costs less);
    // glass far to near.
    std::sort(frame.opaque.begin(), frame.opaque.end(),
              [](const Item& a, const Item& b) { return a.mesh != b.mesh ? a.mesh < b.mesh : a.depth < b.depth; });
    std::sort(frame.transparent.begin(), frame.transparent.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

// Up to kLightsPerDraw of the frame's lights that reach the item, the strongest where it stands
// first; -1 for none.
void SceneRenderer::ChooseLights(const Frame& frame, const Item& item, float out[4]) const {
    float best[kLightsPerDraw];
    for (int i = 0; i < kLightsPerDraw; ++i) out[i] = -1, best[i] = 0;
    for (size_t i = 0; i < frame.lights.size(); ++i) {
        const Light& l = *frame.lights[i].light;
        float strength = l.intensity * std::max({l.color.r, l.color.g, l.color.b});
        if (l.type != LightType::Directional) {
            float range = std::max(l.range, 0.01f);
            Vector3 toItem = item.centre - frame.lights[i].position;
            float centreDistance = Magnitude(toItem), distance = centreDistance - item.radius;
            if (distance >= range) continue;
            // A spot light's cone must reach the item's sphere.
            if (l.type == LightType::Spot && distance > 0) {
                float off = std::acos(std::clamp(Dot(toItem, frame.lights[i].direction) / centreDistance, -1.0f, 1.0f));
                if (off - std::asin(item.radius / centreDistance) > l.spotAngle * 0.5f * kPi / 180.0f) continue;
            }
            // Then its box, which for a long wall or a wide floor is far smaller than its sphere.
            Lamp lamp{frame.lights[i].position, frame.lights[i].direction, range,
                      l.type == LightType::Spot ? l.spotAngle * 0.5f * kPi / 180.0f : 0.0f};
            if (!LampReachesBox(lamp, item.model)) continue;
            float x = std::max(distance, 0.0f) / range;
            strength /= 1 + 25 * x * x;
        }
        if (strength <= 0) continue;
        for (int k = 0; k < kLightsPerDraw; ++k) {
            if (out[k] >= 0 && best[k] >= strength) continue;
            for (int m = kLightsPerDraw - 1; m > k; --m) out[m] = out[m - 1], best[m] = best[m - 1];
            out[k] = static_cast<float>(i), best[k] = strength;
            break;
        }
    }
}

void SceneRenderer::DrawMeshes(const Frame& frame, bool shadowPass) {
    Planes planes(shadowPass ? frame.shadowMatrix : frame.viewProj);
    // This pass's copies, written into one buffer in drawing order, then drawn a run of one mesh at a time.
    instances_.clear();
    runs_.clear();
    opaqueRuns_ = 0;
    bool fresh = true;  // the glass starts runs of its own
    auto add = [&](const Item& item) {
        if (!planes.Touches(item.centre, item.radius)) return;
        if (fresh || runs_.back().mesh != item.mesh)
            fresh = false, runs_.push_back({item.mesh, static_cast<int>(instances_.size() / kInstanceFloats), 0});
        ++runs_.back().count;
        instances_.insert(instances_.end(), item.model.m, item.model.m + 16);
        float normal[9];
        NormalMatrix(item.model, normal);
        instances_.insert(instances_.end(), normal, normal + 9);
        const Material& m = *item.renderer->material;
        float lights[4];
        if (shadowPass) {
            std::fill_n(lights, 4, -1.0f);
        } else {
            ChooseLights(frame, item, lights);
        }
        instances_.insert(instances_.end(),
                          {m.color.r, m.color.g, m.color.b, m.color.a, std::clamp(m.GetFloat("_Metallic"), 0.0f, 1.0f),
                           std::clamp(m.GetFloat("_Glossiness"), 0.0f, 1.0f)});
        instances_.insert(instances_.end(), lights, lights + 4);
    };
    for (const Item& item : frame.opaque) add(item);
    size_t opaqueRuns = runs_.size();
    fresh = true;
    if (!shadowPass)  // glass casts no shadow
        for (const Item& item : frame.transparent) add(item);
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
                 GL_STREAM_DRAW);
    opaqueRuns_ = opaqueRuns;
    DrawOpaque();
}

void SceneRenderer::DrawOpaque() {
    for (size_t i = 0; i < opaqueRuns_; ++i) DrawRun(runs_[i]);
}

void SceneRenderer::DrawRun(const Run& run) {
    const GpuMesh& mesh = Mesh(run.mesh);
    mesh.BindInstances(instanceBuffer_, kInstanceLayout,
                       static_cast<size_t>(run.first) * kInstanceFloats * sizeof(float));
    mesh.DrawInstanced(run.count);
}

void SceneRenderer::DrawGlass() {
    if (opaqueRuns_ >= runs_.size()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Glass that lies in a solid face (a window on a cabin) shows over it instead of flickering.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    for (size_t i = opaqueRuns_; i < runs_.size(); ++i) DrawRun(runs_[i]);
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
