/*
 * Helpers that put cameras, lights, shapes, colliders and smoke on scene objects and return what
 * they made, so that callers can adjust it further. AddMainCamera, AddSun and Scenery create their
 * own object; the others equip one they are given. AddMainCamera hands its object to
 * MakeMainCamera, and Scenery draws through AddShape.
 */
#include "content/scenery.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"

namespace carpark {

Camera& MakeMainCamera(SceneObject& object, Color skyColor) {
    object.SetTag("MainCamera");
    // Reuses a camera the object already has, so rigs may add theirs beforehand.
    Camera& camera = object.GetOrAdd<Camera>();
    camera.clearColor = skyColor;
    return camera;
}

Camera& AddMainCamera(SceneBuilder& scene, Color skyColor, Vector3 at, Vector3 lookAt) {
    auto& o = scene.Object("Main Camera").At(at);
    // The position must be set by now, since the direction is taken from it.
    o.transform().LookAt(lookAt);
    return MakeMainCamera(o, skyColor);
}

Light& AddSun(SceneBuilder& scene, float intensity, Vector3 euler) {
    auto& light = scene.Object("Sun").At({0, 30, 0}, euler).Add<Light>();
    light.type = LightType::Directional;
    light.color = {1, 0.96f, 0.88f, 1};
    light.intensity = intensity;
    return light;
}

MeshRenderer& AddShape(SceneObject& object, PrimitiveShape shape, Vector3 size, MaterialRef material, Vector3 center) {
    auto& r = object.Add<MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.center = center;
    r.material = std::move(material);
    return r;
}

BoxCollider& AddStandingCollider(SceneObject& object, Vector3 size) {
    auto& box = object.Add<BoxCollider>();
    box.SetSize(size);
    // A height of 2 puts the centre at 1, so the box spans 0 to 2 above the origin.
    box.SetCenter({0, size.y / 2, 0});
    return box;
}

SceneObject& Scenery(SceneBuilder& scene, std::string name, SceneObject* parent, PrimitiveShape shape, Vector3 at,
                     Vector3 size, MaterialRef material, float yaw) {
    auto& o = scene.Object(std::move(name), parent).At(at, {0, yaw, 0});
    // A plane has no thickness to raise; a cylinder 0.05 high is lifted 0.025, so its underside
    // lies at `at`.
    float lift = shape == PrimitiveShape::Plane ? 0 : size.y / 2;
    AddShape(o, shape, size, std::move(material), {0, lift, 0});
    return o;
}

ParticleSystem& AddSmoke(SceneObject& object, const SmokeLook& look) {
    object.SetTag(kSmokeTag);
    auto& smoke = object.Add<ParticleSystem>();
    smoke.emission.rateOverTime = look.rate;
    smoke.startLifetime = look.lifetime;
    smoke.startSpeed = look.speed;
    smoke.coneAngle = look.cone;
    smoke.startSize = look.size;
    smoke.startColor = look.color;
    smoke.maxParticles = look.maxParticles;
    return smoke;
}

}  // namespace carpark
