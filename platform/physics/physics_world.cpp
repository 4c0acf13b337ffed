/*
 * Turns each fixed step and each ray query into work on a PhysicsScene, which holds the Bullet
 * objects. Both begin with Sync, so changes queued by the components since the last one are in
 * place before Bullet is asked anything. A step then applies requests, runs the wheels, steps
 * Bullet, writes the poses back and delivers events last. Bodies and colliders are registered with
 * the scene, wheels in a list kept here.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/physics/body_step.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/contact_events.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/ray_test.h"
#include "platform/physics/wheel_step.h"

namespace carpark {

namespace {
// Rays longer than this lose too much precision in single floats.
constexpr float kMaxRayLength = 10000.0f;
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      scene_(std::make_unique<PhysicsScene>()),
      events_(std::make_unique<ContactEvents>()),
      wheelScratch_(std::make_unique<WheelScratch>()) {}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsSimulate(float dt) {
    // Written as a negation so that a NaN dt is turned away along with zero and negatives.
    if (!(dt > 0)) return;
    scene_->Sync();
    const PhysicsScene::Stepped& stepped = scene_->stepped();
    // Asked after stepped(), since remaking the lists there can itself raise this flag.
    if (scene_->TakeOutsideAsked()) DropRequests(stepped.outside);
    for (BodyRec* b : stepped.simulated) ApplyRequests(*scene_, *b, gravity, dt);
    StepWheels(*scene_, wheels_, gravity, dt, *wheelScratch_);
    auto begin = std::chrono::steady_clock::now();
    // With zero substeps Bullet advances once by exactly dt, with no accumulator or interpolation
    // of its own.
    scene_->world().stepSimulation(dt, 0);
    bulletStepTime_ += std::chrono::steady_clock::now() - begin;
    for (BodyRec* b : stepped.simulated) WriteBack(*scene_, *b);
    events_->Deliver(*scene_);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, uint32_t layerMask,
                           bool hitTriggers) {
    float length = Magnitude(direction);
    // An infinite direction passes the length test, so finiteness is checked separately.
    if (!(length > 1e-6f) || !(maxDistance > 0) || !IsFinite(origin) || !IsFinite(direction)) return false;
    scene_->Sync();
    RayTest ray;
    ray.origin = origin;
    ray.direction = direction / length;
    // An infinite maxDistance is cut to 10000 here.
    ray.distance = std::min(maxDistance, kMaxRayLength);
    ray.layerMask = layerMask;
    ray.hitTriggers = hitTriggers;
    RaycastHit result;
    if (!CastRay(*scene_, ray, result)) return false;
    if (hit) *hit = result;
    return true;
}

bool PhysicsWorld::Linecast(Vector3 from, Vector3 to, RaycastHit* hit, uint32_t layerMask) {
    Vector3 d = to - from;
    // From (0,0,0) to (3,0,4) casts 5 units; equal ends give length 0, which Raycast answers with
    // false.
    return Raycast(from, d, Magnitude(d), hit, layerMask, false);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        engine_.log.Error("IgnoreLayerCollision: layer numbers must be between 0 and 31.");
        return;
    }
    // Setting the value already held returns early and spares a rebuild of everything.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    scene_->SetIgnored(a, b, ignore);
    // The broadphase filtered pairs by the old matrix.
    scene_->RebuildAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return scene_->Ignored(a, b);
}

void PhysicsWorld::Register(Rigidbody& body) { scene_->Register(body); }
void PhysicsWorld::Unregister(Rigidbody& body) { scene_->Unregister(body); }
void PhysicsWorld::MarkChanged(Rigidbody& body) { scene_->MarkChanged(body); }

void PhysicsWorld::Register(Collider& collider) { scene_->Register(collider); }

void PhysicsWorld::Unregister(Collider& collider) {
    scene_->Unregister(collider);
    events_->Forget(&collider);
}

void PhysicsWorld::MarkChanged(Collider& collider) { scene_->MarkChanged(collider); }

void PhysicsWorld::Register(WheelCollider& wheel) {
    // A second registration is ignored, so no wheel is stepped twice.
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) == wheels_.end()) wheels_.push_back(&wheel);
}

void PhysicsWorld::Unregister(WheelCollider& wheel) { std::erase(wheels_, &wheel); }

void PhysicsWorld::AskedOutside() { scene_->NoteOutsideAsked(); }

}  // namespace carpark
