#pragma once
// The physics world's picture of the scene: a record for every body and collider, the Bullet
// objects built for them, and what has changed since they were last brought up to date.
//
// Nothing is scanned: components and transforms report their changes, the records they touch
// are queued, and Sync() looks at the queued ones only.
#include <atomic>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/transform.h"
#include "platform/physics/collider_shapes.h"
#include "platform/physics/dynamics_world.h"

namespace carpark {

class Collider;
class Rigidbody;
class SceneObject;
struct BodyRec;
struct ColliderRec;

int LayerOf(const SceneObject& o);

// One Bullet collision object: a body's compound of solid colliders, a static collider, or a
// trigger collider carried along by a body.
struct SimObject {
    enum class Kind { Body, Static, Trigger };
    // First, together: what the contacts read of every manifold every step.
    Kind kind = Kind::Static;
    bool trigger = false;
    BodyRec* body = nullptr;
    ColliderRec* only = nullptr;  // the collider every contact point with it is of, when it has one only
    uint64_t onlyId = 0;          // and its id
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    std::vector<ColliderRec*> parts;                  // compound children in index order, else the one collider
    btTransform offset = btTransform::getIdentity();  // a carried trigger's pose in its body's frame
    // The poses its broadphase bounds were last set from by this scene (see SetBounds). The
    // interpolation pose is most often the world pose itself, and then only that is noted: one
    // pose fewer to read back before the next step.
    btTransform boundsWorld, boundsInterpolation;
    bool boundsKnown = false;
    bool boundsFromWorld = false;  // the interpolation pose was the world pose; boundsInterpolation unset

    static SimObject* Of(const btCollisionObject* o) {
        return o ? static_cast<SimObject*>(o->getUserPointer()) : nullptr;
    }
    void AddPart(ColliderRec* c);           // in index order
    ColliderRec* PartAt(int index) const {  // inline: read for every contact point
        if (kind != Kind::Body) return parts.empty() ? nullptr : parts[0];
        if (index >= 0 && index < static_cast<int>(parts.size())) return parts[index];
        return parts.size() == 1 ? parts[0] : nullptr;
    }
    // The shape of one collider and where it is in the world.
    const btCollisionShape* ShapeAt(int index, btTransform& pose) const;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    uint64_t id = 0;
    std::unique_ptr<SimObject> sim;
    std::vector<std::unique_ptr<SimObject>> triggers;
    std::vector<double> signature;      // what sim and triggers were built from
    std::vector<ColliderRec*> members;  // the colliders it owns
    uint8_t dirty = 0;                  // DirtyPose | DirtyAll, queued while set
    bool kinematic = false;
    bool inScene = false;
    bool moved = false;   // a kinematic move this step
    bool asleep = false;  // asleep as the step began
    bool idle = false;    // and asleep through the last step too, with nothing asked of it since
    float builtMass = -1;
    btVector3 gravitySet{0, 0, 0};  // the gravity last given to Bullet's body
    bool gravityKnown = false;      // since its mass was last set
    Vector3 builtScale;
    Vector3 lastPosition;  // the transform as this world last left it
    Quaternion lastRotation;
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCentre{0, 0, 0};
    int wheels = 0;
    int groundedWheels = 0;
    // Nothing at or below its transform moves apart from it (no other body, no plane): its own
    // pose write has nothing to queue. Kept for the versions below.
    bool alone = false;
    uint64_t aloneHierarchy = 0, aloneLayout = ~uint64_t{0};

    btRigidBody* rigid() const { return sim ? static_cast<btRigidBody*>(sim->object.get()) : nullptr; }
};

struct ColliderRec {
    Collider* collider = nullptr;
    uint64_t id = 0;
    std::unique_ptr<SimObject> own;  // when static
    ShapeKey key{};
    Vector3 position;  // the pose the static object was given
    Quaternion rotation;
    BodyRec* body = nullptr;  // the body it is part of
    bool placed = false;      // in the simulation
    bool placedTrigger = false;
    bool dirty = false;     // queued
    size_t queueIndex = 0;  // where, while queued
};

class PhysicsScene final : public TransformListener {
public:
    PhysicsScene();
    ~PhysicsScene();

    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MarkChanged(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkChanged(Collider& collider);
    void OnTransformChanged(Transform& changed) override;

    // Brings the simulation in line with what changed: who takes part, shapes, teleports.
    void Sync();
    // Every body and collider is rebuilt at the next sync (the layer matrix changed).
    void RebuildAll();
    // Broadphase bounds of a body and its triggers after it moved.
    void UpdateBounds(BodyRec& b);
    // The same just before a step, for an awake body: Bullet sets the bounds of every awake object
    // again at the start of its step, so an object whose bounds already stand for its pose is left
    // alone (see BoundsCurrent).
    void UpdateBoundsBeforeStep(BodyRec& b);
    // For tests, to set the shortcuts of a step beside the plain way: bounds set by Bullet's own
    // updateSingleAabb, before every step too; gravity given every step; a body queued for the
    // next sync by its own pose write; the pose's rotation through Normalize; a wheel's ray placed
    // up its transforms, not from its body's simulated pose.
    void SetPlainSteps(bool plain) { plainSteps_ = plain; }
    bool plainSteps() const { return plainSteps_; }
    // Carried triggers to their body's pose.
    void PlaceCarried(BodyRec& b);
    // Where the step left a body, to its transform: the body itself is not queued for it (its
    // record already knows the pose), what is below it that may have moved with it is.
    // (By reference: a pose assembled a component at a time and passed in registers is stored
    // and reloaded whole, which stalls.)
    void WritePose(BodyRec& b, const Vector3& position, const Quaternion& rotation);

    ColliderRec* Find(const Collider* c) const;
    // The nearest body in the scene on the object or above it.
    BodyRec* OwnerOf(const SceneObject& o) const;
    // OwnerOf as last found for `object`, kept until a body comes, goes, enters or leaves the
    // scene, or a parent changes anywhere: a wheel asks every step.
    struct OwnerCache {
        const SceneObject* object = nullptr;
        BodyRec* owner = nullptr;
        uint64_t bodies = 0, hierarchy = 0;
    };
    BodyRec* OwnerOf(const SceneObject& o, OwnerCache& cache) const;
    const std::vector<std::unique_ptr<BodyRec>>& bodies() const { return bodies_; }
    // What a step walks, each in registration order: the bodies in the simulation, and the
    // Rigidbodies of those out of it, whose requests it only drops. Made again after a body
    // comes, goes, or is built or taken out; hold it no longer than up to the step's events.
    struct Stepped {
        std::vector<BodyRec*> simulated;
        std::vector<Rigidbody*> outside;
    };
    const Stepped& stepped() {
        if (steppedStale_) Restep();
        return stepped_;
    }
    // Whether anything may have been asked of a body out of the simulation since the last call:
    // true after the lists are made again (a body may have left with requests) and after a
    // request to a body that is out (which tells the world). Otherwise none of them has any.
    bool TakeOutsideAsked() { return std::exchange(outsideAsked_, false); }
    void NoteOutsideAsked() { outsideAsked_ = true; }

    // Contacts and triggers between two Bullet objects, by the body rules and the layer matrix.
    // Inline: asked for every manifold of every step.
    bool Allowed(const SimObject& a, const SimObject& b) const {
        if (a.body && a.body == b.body) return false;
        if (a.trigger || b.trigger) {
            if (!a.body && !b.body) return false;
        } else {
            bool aMoves = a.body && !a.body->kinematic;
            bool bMoves = b.body && !b.body->kinematic;
            if (!aMoves && !bMoves) return false;
        }
        return ignoredPairs_ == 0 || !Ignored(LayerOfSim(a), LayerOfSim(b));
    }
    bool Ignored(int a, int b) const { return (ignoreMatrix_[a] >> b) & 1u; }
    bool IgnoresAny(int a) const { return ignoreMatrix_[a] != 0; }
    void SetIgnored(int a, int b, bool ignore);
    int LayerOfSim(const SimObject& s) const;

    DynamicsWorld& world() { return world_; }
    const DynamicsWorld& world() const { return world_; }
    btCollisionDispatcher& dispatcher() { return dispatcher_; }
    const btDbvtBroadphase& broadphase() const { return broadphase_; }

private:
    enum : uint8_t { DirtyPose = 1, DirtyAll = 2 };
    // What is registered on one transform.
    struct Node {
        std::vector<BodyRec*> bodies;  // registration order: the first in the scene owns
        std::vector<ColliderRec*> colliders;
    };
    struct PairFilter : btOverlapFilterCallback {
        PhysicsScene* scene = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    struct Dispatcher : btCollisionDispatcher {
        PhysicsScene* scene = nullptr;
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    };

    void Mark(BodyRec& b, uint8_t what);
    void Mark(ColliderRec& c);
    void MarkBelow(const Transform& t, bool belowBody);
    void MarkCollidersBelow(const Transform& t);
    bool AloneBelow(const Transform& t, const BodyRec& b) const;
    void SyncOwner(ColliderRec& c);
    void SyncBody(BodyRec& b);
    void SyncStatic(ColliderRec& c);
    void Restep();

    // Building (physics_build.cpp).
    void RemoveSim(std::unique_ptr<SimObject>& sim);
    void RemoveBody(BodyRec& b);
    void BodySignature(const BodyRec& b, std::vector<double>& sig) const;
    void BuildBody(BodyRec& b, const std::vector<double>& signature);
    void BuildStatic(ColliderRec& c);
    void Teleport(BodyRec& b);
    void UpdateMass(BodyRec& b);

    // Bounds (physics_bounds.cpp).
    void SetBounds(SimObject& s);
    bool BoundsCurrent(const SimObject& s) const;

    btDefaultCollisionConfiguration config_;
    Dispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    PairFilter filter_;  // before the world, which keeps a pointer to it
    DynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};

    void BodiesChanged() { bodiesVersion_ = nextBodiesVersion_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // Drawn from one count for every scene, so that a cache never takes one scene's for another's.
    inline static std::atomic<uint64_t> nextBodiesVersion_{0};
    uint64_t bodiesVersion_ = 0;

    uint64_t nextId_ = 0;
    std::vector<std::unique_ptr<BodyRec>> bodies_;  // registration order, which fixes every iteration order
    Stepped stepped_;
    bool steppedStale_ = true;
    bool outsideAsked_ = false;
    std::unordered_map<const Collider*, std::unique_ptr<ColliderRec>> colliders_;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyIndex_;
    std::unordered_map<const Transform*, Node> nodes_;
    std::vector<BodyRec*> dirtyBodies_;
    std::vector<ColliderRec*> dirtyColliders_;
    std::vector<double> scratch_;
    uint32_t ignoreMatrix_[32] = {};
    int ignoredPairs_ = 0;  // set bits in the matrix: with none, layers are not looked up
    bool plainSteps_ = false;
    const BodyRec* writing_ = nullptr;  // the body whose pose WritePose is writing
    uint64_t layoutVersion_ = 0;        // moves on when a body or collider comes, goes or changes
};

}  // namespace carpark
