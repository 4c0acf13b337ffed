#pragma once
// What every scene shows of the world: a main camera clearing to the sky colour, a sun, and
// shapes with materials.
#include <string>

#include "platform/math/color.h"
#include "platform/render/mesh_renderer.h"

namespace carpark {

class BoxCollider;
class Camera;
class Light;
class ParticleSystem;
class SceneBuilder;
class SceneObject;

namespace sky {
inline constexpr Color Day{0.53f, 0.74f, 0.92f, 1};
inline constexpr Color Garage{0.11f, 0.12f, 0.14f, 1};
inline constexpr Color Menu{0.10f, 0.20f, 0.34f, 1};
}  // namespace sky

// Makes the object the scene's main camera: tagged "MainCamera", clearing to `skyColor`.
Camera& MakeMainCamera(SceneObject& object, Color skyColor);
// A scene's own main camera object, "Main Camera", at a position looking at a point.
Camera& AddMainCamera(SceneBuilder& scene, Color skyColor, Vector3 at = {0, 1.5f, -6}, Vector3 lookAt = {0, 0.5f, 0});

// The sun: a directional light shining down at an angle.
Light& AddSun(SceneBuilder& scene, float intensity = 1.1f, Vector3 euler = {50, -30, 0});

// The dark tinted glass of cabins and cockpits.
inline MaterialRef MakeGlass() { return MakeMaterial("Glass", {0.12f, 0.16f, 0.2f, 0.85f}); }

// Gives the object a shape; see MeshRenderer for what size and center mean.
MeshRenderer& AddShape(SceneObject& object, PrimitiveShape shape, Vector3 size, MaterialRef material,
                       Vector3 center = {});
// A box collider of `size` standing on the object's origin (its centre size.y / 2 up).
BoxCollider& AddStandingCollider(SceneObject& object, Vector3 size);
// A new object that is only a shape, resting on the ground at `at` (its centre is size.y / 2 up).
SceneObject& Scenery(SceneBuilder& scene, std::string name, SceneObject* parent, PrimitiveShape shape, Vector3 at,
                     Vector3 size, MaterialRef material, float yaw = 0);

// How a smoke plume looks; it rises along its object's forward axis.
struct SmokeLook {
    float rate;      // particles per second
    float lifetime;  // seconds
    float speed;     // metres per second
    float cone;      // half angle, degrees
    float size;      // metres
    Color color;
    int maxParticles;
};
// The tag of every smoke plume, which the settings' smoke switch looks for.
inline constexpr char kSmokeTag[] = "Smoke";
// Makes the object a smoke plume, tagged kSmokeTag.
ParticleSystem& AddSmoke(SceneObject& object, const SmokeLook& look);

}  // namespace carpark
