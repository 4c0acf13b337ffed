#pragma once
// The physics world of an engine: steps the bodies at the fixed interval, answers ray and line
// tests and delivers contact and trigger events.
//
// Bodies, colliders and wheels take part while they are active and enabled: one that is
// disabled, deactivated or marked for destruction leaves at once.
//
// Events after each step go to the active, enabled behaviours of both parties' objects (for a
// collider below its body: the collider's object, then the body's object). A contact that
// persists is reported once, when it begins; one that ends and begins again is reported again.
// Solid contacts need a non-kinematic body on one side; trigger events need a body (kinematic or
// not) on one side. A party that is deactivated, disabled or destroyed while inside a trigger
// leaves silently (no leave event); coming back inside reports a new entry.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/vector.h"
#include "platform/physics/collision.h"

namespace carpark {

class Collider;
class ContactEvents;
class PhysicsScene;
class Rigidbody;
class WheelCollider;
struct WheelScratch;

constexpr uint32_t kAllLayers = 0xFFFFFFFF;
constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

class PhysicsWorld : public HostSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    Vector3 gravity{0, -9.81f, 0};

    // The first collider along the ray within maxDistance whose object's layer is in layerMask.
    // A collider the ray starts inside is not hit. hit may be null.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, uint32_t layerMask = kAllLayers,
                 bool hitTriggers = false);
    // The first non-trigger collider on the segment from `from` to `to`.
    bool Linecast(Vector3 from, Vector3 to, RaycastHit* hit, uint32_t layerMask = kAllLayers);

    // Layer matrix for contacts and triggers (ray tests use their own masks). A body's layer is
    // its object's layer; a static collider's is its own object's layer.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    void OnPhysicsSimulate(float fixedDelta) override;

    // Called by the physics components. A component marks itself changed when one of its
    // settings, its enabled flag or its object's activity changes; moves of transforms are
    // heard on their own. Steps and ray tests bring only what changed up to date.
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MarkChanged(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkChanged(Collider& collider);
    void Register(WheelCollider& wheel);
    void Unregister(WheelCollider& wheel);
    // A body out of the simulation was asked to move or be pushed: the next step drops it.
    void AskedOutside();

    Engine& engine() const { return engine_; }
    // Host side and tests: the Bullet picture of the scene.
    PhysicsScene& scene() const { return *scene_; }

    // Time spent inside Bullet's own steps since the world was made: the floor that benchmarks
    // set the whole frame beside. Never read by the game.
    std::chrono::nanoseconds bulletStepTime() const { return bulletStepTime_; }

private:
    Engine& engine_;
    std::unique_ptr<PhysicsScene> scene_;
    std::unique_ptr<ContactEvents> events_;
    std::vector<WheelCollider*> wheels_;
    std::unique_ptr<WheelScratch> wheelScratch_;
    std::chrono::nanoseconds bulletStepTime_{0};
};

}  // namespace carpark
