#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {

namespace {

// A contact or overlap begins within this separation and lasts while the pair keeps any
// contact point at all (Bullet drops points beyond its breaking threshold), so resting contacts
// that hover around zero separation do not flicker.
constexpr float kBeginDistance = 0.005f;
// Rays longer than this lose too much precision in single floats.
constexpr float kMaxRayLength = 10000.0f;
// Bullet multiplies both parties' friction; this gives the usual 0.6 for a pair.
constexpr float kFriction = 0.7745967f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kMinExtent = 0.0005f;
constexpr float kInsideTolerance = 0.0001f;

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

int LayerOf(const SceneObject& o) { return o.layer >= 0 && o.layer < 32 ? o.layer : 0; }

bool InScene(const Component& c) { return !c.object().destroying() && c.object().activeInHierarchy(); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Pose of a point and rotation of `t`'s local space in the local space of `ancestor` (scale of
// the ancestor itself not applied). Built from local values only, so it does not drift while
// the ancestor moves.
void PoseIn(const Transform& t, const Transform& ancestor, Vector3& position, Quaternion& rotation) {
    for (const Transform* x = &t; x && x != &ancestor; x = x->parent()) {
        position = x->LocalRotation() * Scale(x->LocalScale(), position) + x->LocalPosition();
        rotation = x->LocalRotation() * rotation;
    }
}

void Push(std::vector<double>& out, Vector3 v) {
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}
void Push(std::vector<double>& out, Quaternion q) {
    out.push_back(q.x);
    out.push_back(q.y);
    out.push_back(q.z);
    out.push_back(q.w);
}

enum class ShapeKind { None, Box, Sphere, Capsule, Plane };

ShapeKind KindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    if (dynamic_cast<const PlaneCollider*>(&c)) return ShapeKind::Plane;
    return ShapeKind::None;
}

// Kind, size, scale and trigger flag as numbers, to tell when a shape must be rebuilt.
using ShapeKey = std::array<float, 9>;

ShapeKey KeyOf(const Collider& c, ShapeKind kind) {
    Vector3 s = Abs(c.transform().LossyScale());
    ShapeKey k{static_cast<float>(kind), 0, 0, 0, 0, s.x, s.y, s.z, c.isTrigger ? 1.0f : 0.0f};
    switch (kind) {
        case ShapeKind::Box: {
            Vector3 size = static_cast<const BoxCollider&>(c).size;
            k[1] = size.x;
            k[2] = size.y;
            k[3] = size.z;
            break;
        }
        case ShapeKind::Sphere: k[1] = static_cast<const SphereCollider&>(c).radius; break;
        case ShapeKind::Capsule: {
            auto& capsule = static_cast<const CapsuleCollider&>(c);
            k[1] = capsule.radius;
            k[2] = capsule.height;
            k[3] = static_cast<float>(capsule.direction);
            break;
        }
        case ShapeKind::Plane:
        case ShapeKind::None: break;
    }
    return k;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, ShapeKind kind) {
    Vector3 s = Abs(c.transform().LossyScale());
    switch (kind) {
        case ShapeKind::Box: {
            Vector3 half = Scale(Abs(static_cast<const BoxCollider&>(c).size), s) * 0.5f;
            half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
            auto shape = std::make_unique<btBoxShape>(Bt(half));
            // The margin sits inside the box; keep it small next to thin boxes.
            shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            return shape;
        }
        case ShapeKind::Sphere: {
            float r = std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z});
            return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        }
        case ShapeKind::Capsule: {
            auto& capsule = static_cast<const CapsuleCollider&>(c);
            int axis = std::clamp(capsule.direction, 0, 2);
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            float radius = std::max(std::fabs(capsule.radius) * across, kMinExtent);
            float height = std::max(std::fabs(capsule.height) * along - 2 * radius, 0.0f);  // between the cap centres
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, height);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, height);
            return std::make_unique<btCapsuleShape>(radius, height);
        }
        case ShapeKind::Plane: return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
        case ShapeKind::None: break;
    }
    return nullptr;
}

bool PointInside(const btCollisionShape& shape, const btTransform& pose, const btVector3& world) {
    btVector3 p = pose.invXform(world);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return std::fabs(p.x()) < h.x() - kInsideTolerance && std::fabs(p.y()) < h.y() - kInsideTolerance &&
                   std::fabs(p.z()) < h.z() - kInsideTolerance;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return p.length() < static_cast<const btSphereShape&>(shape).getRadius() - kInsideTolerance;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 q = p;
            int axis = capsule.getUpAxis();
            q[axis] -= std::clamp(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return q.length() < capsule.getRadius() - kInsideTolerance;
        }
        case STATIC_PLANE_PROXYTYPE: {
            auto& plane = static_cast<const btStaticPlaneShape&>(shape);
            return plane.getPlaneNormal().dot(p) - plane.getPlaneConstant() < -kInsideTolerance;
        }
        default: return false;
    }
}

using PairKey = std::pair<uint64_t, uint64_t>;

// ---- simulation records ----

struct BodyRec;

// One Bullet collision object: a body's compound of solid colliders, a static collider, or a
// trigger collider carried along by a body.
struct SimObject {
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Static;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    std::vector<Collider*> colliders;  // compound children in index order, else the one collider
    btTransform offset = btTransform::getIdentity();  // a carried trigger's pose in its body's frame
    BodyRec* body = nullptr;
    bool trigger = false;

    Collider* ColliderAt(int index) const {
        if (kind != Kind::Body) return colliders.empty() ? nullptr : colliders[0];
        if (index >= 0 && index < static_cast<int>(colliders.size())) return colliders[index];
        return colliders.size() == 1 ? colliders[0] : nullptr;
    }
    // The shape of one collider and where it is in the world.
    const btCollisionShape* ShapeAt(int index, btTransform& pose) const {
        pose = object->getWorldTransform();
        if (kind != Kind::Body) return shape.get();
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
        auto* compound = static_cast<const btCompoundShape*>(shape.get());
        if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
        pose = pose * compound->getChildTransform(index);
        return compound->getChildShape(index);
    }
};

struct ColliderRec;

struct BodyRec {
    Rigidbody* rb = nullptr;
    uint64_t id = 0;
    std::unique_ptr<SimObject> sim;
    std::vector<std::unique_ptr<SimObject>> triggers;
    std::vector<double> signature;
    bool kinematic = false;
    bool inScene = false;
    bool moved = false;  // a kinematic move this step
    float builtMass = -1;
    Vector3 lastPosition;  // the transform as this world last left it
    Quaternion lastRotation;
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCentre{0, 0, 0};
    int wheels = 0;
    int groundedWheels = 0;
    std::vector<ColliderRec*> solids, carried;  // gathered at each sync

    btRigidBody* rigid() const { return sim ? static_cast<btRigidBody*>(sim->object.get()) : nullptr; }
};

struct ColliderRec {
    Collider* collider = nullptr;
    uint64_t id = 0;
    ShapeKind kind = ShapeKind::None;
    std::unique_ptr<SimObject> own;  // when static
    ShapeKey key{};
    Vector3 position;  // the pose the static object was given
    Quaternion rotation;
    BodyRec* body = nullptr;  // the body it is part of, as of the last sync
    bool placed = false;      // in the simulation as of the last sync
    bool placedTrigger = false;
};

struct Contact {
    Collider* a = nullptr;  // the party with the lower id
    Collider* b = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normalTowardA{0, 1, 0};
    float impulse = 0;
    float depth = 1e30f;
};

}  // namespace

struct PhysicsWorld::Impl {
    struct PairFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->Allowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };
    struct Dispatcher : btCollisionDispatcher {
        Impl* impl = nullptr;
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return impl->Allowed(a, b) && btCollisionDispatcher::needsCollision(a, b);
        }
    };

    // The closest accepted hit along a ray.
    struct RayQuery : btCollisionWorld::RayResultCallback {
        const Impl* impl = nullptr;
        uint32_t mask = kAllLayers;
        bool triggers = false;
        const BodyRec* ignore = nullptr;
        int matrixLayer = -1;  // when set, only what this layer collides with
        btVector3 from{0, 0, 0};
        Collider* collider = nullptr;
        const SimObject* sim = nullptr;
        btVector3 normal{0, 1, 0};

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* s = SimOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!s || (ignore && s->body == ignore) || (s->trigger && !triggers)) return false;
            return true;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            auto* s = SimOf(r.m_collisionObject);
            if (!s || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = s->ColliderAt(index);
            if (!c || !(mask & LayerBit(LayerOf(c->object())))) return m_closestHitFraction;
            if (matrixLayer >= 0 && impl->Ignored(matrixLayer, impl->LayerOfSim(*s))) return m_closestHitFraction;
            btTransform pose;
            if (const btCollisionShape* shape = s->ShapeAt(index, pose); shape && PointInside(*shape, pose, from))
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            collider = c;
            sim = s;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    explicit Impl(PhysicsWorld& owner) : owner(owner) {
        // Several contact points from the first touch, so a flat landing stays flat.
        config.setConvexConvexMultipointIterations();
        config.setPlaneConvexMultipointIterations();
        dispatcher.impl = this;
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, 0, 0));  // each body gets its own, see ApplyInputs
        world.setForceUpdateAllAabbs(false);    // static objects sleep and are updated when moved
    }
    ~Impl() {
        for (auto& b : bodies) RemoveBody(*b);
        for (auto& c : colliders) RemoveSim(c->own);
    }

    static SimObject* SimOf(const btCollisionObject* o) {
        return o ? static_cast<SimObject*>(o->getUserPointer()) : nullptr;
    }

    bool Ignored(int a, int b) const { return (ignoreMatrix[a] >> b) & 1u; }

    int LayerOfSim(const SimObject& s) const {
        if (s.body) return LayerOf(s.body->rb->object());
        return s.colliders.empty() || !s.colliders[0] ? 0 : LayerOf(s.colliders[0]->object());
    }

    bool Allowed(const btCollisionObject* a, const btCollisionObject* b) const {
        SimObject* sa = SimOf(a);
        SimObject* sb = SimOf(b);
        return sa && sb && Allowed(*sa, *sb);
    }
    bool Allowed(const SimObject& a, const SimObject& b) const {
        if (a.body && a.body == b.body) return false;
        if (a.trigger || b.trigger) {
            if (!a.body && !b.body) return false;
        } else {
            bool aMoves = a.body && !a.body->kinematic;
            bool bMoves = b.body && !b.body->kinematic;
            if (!aMoves && !bMoves) return false;
        }
        return !Ignored(LayerOfSim(a), LayerOfSim(b));
    }

    ColliderRec* Find(const Collider* c) const {
        auto it = colliderIndex.find(c);
        return it == colliderIndex.end() ? nullptr : it->second;
    }
    BodyRec* Find(const Rigidbody* r) const {
        auto it = bodyIndex.find(r);
        return it == bodyIndex.end() ? nullptr : it->second;
    }

    // ---- building ----

    void RemoveSim(std::unique_ptr<SimObject>& sim) {
        if (!sim) return;
        world.removeCollisionObject(sim->object.get());
        sim.reset();
    }

    void RemoveBody(BodyRec& b) {
        RemoveSim(b.sim);
        for (auto& t : b.triggers) RemoveSim(t);
        b.triggers.clear();
        b.signature.clear();
    }

    btTransform BodyPose(const BodyRec& b) const {
        const Transform& t = b.rb->transform();
        Quaternion q = t.Rotation();
        Vector3 origin = t.Position() + q * Scale(t.LossyScale(), b.rb->centerOfMass);
        return btTransform(Bt(q), Bt(origin));
    }

    // Where a collider of a body sits in the body's frame (origin at the centre of mass).
    btTransform ChildPose(const Collider& c, const BodyRec& b) const {
        Vector3 p = c.center;
        Quaternion q = Quaternion::Identity();
        PoseIn(c.transform(), b.rb->transform(), p, q);
        Vector3 s = b.rb->transform().LossyScale();
        return btTransform(Bt(Normalize(q)), Bt(Scale(s, p) - Scale(s, b.rb->centerOfMass)));
    }

    // Everything the body's Bullet objects are built from.
    void BodySignature(const BodyRec& b, std::vector<double>& sig) const {
        sig.clear();
        sig.push_back(b.rb->isKinematic ? 1 : 0);
        Push(sig, b.rb->transform().LossyScale());
        Push(sig, b.rb->centerOfMass);
        for (auto* list : {&b.solids, &b.carried}) {
            sig.push_back(-1);
            for (ColliderRec* c : *list) {
                sig.push_back(static_cast<double>(c->id));
                for (float f : KeyOf(*c->collider, c->kind)) sig.push_back(f);
                btTransform pose = ChildPose(*c->collider, b);
                Push(sig, V(pose.getOrigin()));
                Push(sig, Q(pose.getRotation()));
            }
        }
    }

    btVector3 Inertia(const btCollisionShape& shape, float mass) const {
        btVector3 inertia(0, 0, 0);
        if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
            shape.calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit box, for a body without solid colliders
        return inertia;
    }

    void BuildBody(BodyRec& b, const std::vector<double>& signature) {
        RemoveBody(b);
        Rigidbody& rb = *b.rb;
        auto sim = std::make_unique<SimObject>();
        sim->kind = SimObject::Kind::Body;
        sim->body = &b;
        if (b.solids.empty()) {
            sim->shape = std::make_unique<btEmptyShape>();
        } else {
            auto compound = std::make_unique<btCompoundShape>();
            for (ColliderRec* c : b.solids) {
                auto child = MakeShape(*c->collider, c->kind);
                compound->addChildShape(ChildPose(*c->collider, b), child.get());
                sim->childShapes.push_back(std::move(child));
                sim->colliders.push_back(c->collider);
            }
            sim->shape = std::move(compound);
        }
        b.kinematic = rb.isKinematic;
        float mass = b.kinematic ? 0.0f : rb.EffectiveMass();
        btVector3 inertia = b.kinematic ? btVector3(0, 0, 0) : Inertia(*sim->shape, mass);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, sim->shape.get(), inertia);
        info.m_friction = kFriction;
        info.m_restitution = 0;
        info.m_linearDamping = 0;  // drag is applied by this world, with its own meaning
        info.m_angularDamping = 0;
        info.m_linearSleepingThreshold = kSleepLinear;
        info.m_angularSleepingThreshold = kSleepAngular;
        auto body = std::make_unique<btRigidBody>(info);
        btTransform pose = BodyPose(b);
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
        if (b.kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            body->setLinearVelocity(Bt(rb.velocity_));
            body->setAngularVelocity(Bt(rb.angularVelocity_));
            if (!b.solids.empty()) {
                // Fast small bodies (projectiles) sweep instead of tunnelling through walls.
                btVector3 lo, hi;
                sim->shape->getAabb(btTransform::getIdentity(), lo, hi);
                btVector3 half = (hi - lo) * 0.5f;
                float smallest = std::max(std::min({half.x(), half.y(), half.z()}), kMinExtent);
                body->setCcdMotionThreshold(smallest);
                body->setCcdSweptSphereRadius(smallest * 0.5f);
            }
        }
        body->setUserPointer(sim.get());
        sim->object = std::move(body);
        world.addRigidBody(static_cast<btRigidBody*>(sim->object.get()), 1, -1);
        b.sim = std::move(sim);
        b.builtMass = mass;

        for (ColliderRec* c : b.carried) {
            auto t = std::make_unique<SimObject>();
            t->kind = SimObject::Kind::Trigger;
            t->body = &b;
            t->trigger = true;
            t->colliders.push_back(c->collider);
            t->shape = MakeShape(*c->collider, c->kind);
            t->offset = ChildPose(*c->collider, b);
            t->object = std::make_unique<btCollisionObject>();
            t->object->setCollisionShape(t->shape.get());
            t->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            t->object->setActivationState(DISABLE_DEACTIVATION);
            t->object->setWorldTransform(pose * t->offset);
            t->object->setUserPointer(t.get());
            world.addCollisionObject(t->object.get(), 1, -1);
            b.triggers.push_back(std::move(t));
        }
        b.signature = signature;
        b.lastPosition = rb.transform().Position();
        b.lastRotation = rb.transform().Rotation();
    }

    void BuildStatic(ColliderRec& c) {
        RemoveSim(c.own);
        auto sim = std::make_unique<SimObject>();
        sim->kind = SimObject::Kind::Static;
        sim->trigger = c.collider->isTrigger;
        sim->colliders.push_back(c.collider);
        sim->shape = MakeShape(*c.collider, c.kind);
        sim->object = std::make_unique<btCollisionObject>();
        sim->object->setCollisionShape(sim->shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (sim->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        sim->object->setCollisionFlags(flags);
        // Asleep, so Bullet leaves its bounds alone unless it moves.
        sim->object->setActivationState(ISLAND_SLEEPING);
        sim->object->setFriction(kFriction);
        sim->object->setRestitution(0);
        sim->object->setWorldTransform(btTransform(Bt(c.rotation), Bt(c.position)));
        sim->object->setUserPointer(sim.get());
        world.addCollisionObject(sim->object.get(), 1, -1);
        c.own = std::move(sim);
        c.key = KeyOf(*c.collider, c.kind);
    }

    void PlaceCarried(BodyRec& b) {
        if (!b.sim) return;
        const btTransform& pose = b.sim->object->getWorldTransform();
        for (auto& t : b.triggers) t->object->setWorldTransform(pose * t->offset);
    }

    // The nearest body on the object or above it.
    BodyRec* OwnerOf(const SceneObject& o) const {
        for (const SceneObject* x = &o; x; x = x->parent()) {
            auto it = std::lower_bound(owners.begin(), owners.end(), x,
                                       [](const std::pair<const SceneObject*, BodyRec*>& e, const SceneObject* k) { return e.first < k; });
            if (it != owners.end() && it->first == x) return it->second;
        }
        return nullptr;
    }

    // Brings the simulation in line with the scene: who takes part, shapes, teleports.
    void Sync() {
        owners.clear();
        for (auto& b : bodies) {
            b->inScene = InScene(*b->rb);
            b->solids.clear();
            b->carried.clear();
            if (b->inScene) owners.emplace_back(&b->rb->object(), b.get());
        }
        // By object, then registration: the first body of an object owns it.
        std::stable_sort(owners.begin(), owners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        owners.erase(std::unique(owners.begin(), owners.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
                     owners.end());
        for (auto& c : colliders) {
            Collider& col = *c->collider;
            c->body = nullptr;
            c->placed = c->kind != ShapeKind::None && col.enabled() && InScene(col);
            c->placedTrigger = c->placed && col.isTrigger;
            if (!c->placed || c->kind == ShapeKind::Plane || owners.empty()) continue;
            if (BodyRec* b = OwnerOf(col.object())) {
                c->body = b;
                (col.isTrigger ? b->carried : b->solids).push_back(c.get());
            }
        }
        for (auto& b : bodies) {
            if (!b->inScene) {
                if (b->sim) {
                    RemoveBody(*b);
                    b->rb->velocity_ = b->rb->angularVelocity_ = Vector3::Zero();
                }
                continue;
            }
            BodySignature(*b, scratch);
            if (!b->sim || scratch != b->signature) {
                BuildBody(*b, scratch);
                continue;
            }
            btRigidBody* body = b->rigid();
            const Transform& t = b->rb->transform();
            if (t.Position() != b->lastPosition || t.Rotation() != b->lastRotation) {
                btTransform pose = BodyPose(*b);
                body->setWorldTransform(pose);
                body->setInterpolationWorldTransform(pose);
                body->activate(true);
                b->lastPosition = t.Position();
                b->lastRotation = t.Rotation();
            }
            if (!b->kinematic && b->rb->EffectiveMass() != b->builtMass) {
                float mass = b->rb->EffectiveMass();
                body->setMassProps(mass, Inertia(*b->sim->shape, mass));
                body->updateInertiaTensor();
                b->builtMass = mass;
            }
            PlaceCarried(*b);
        }
        for (auto& c : colliders) {
            if (!c->placed || c->body) {
                RemoveSim(c->own);
                continue;
            }
            const Transform& t = c->collider->transform();
            Vector3 position = t.TransformPoint(c->collider->center);
            Quaternion rotation = t.Rotation();
            bool moved = position != c->position || rotation != c->rotation;
            c->position = position;
            c->rotation = rotation;
            if (!c->own || KeyOf(*c->collider, c->kind) != c->key) {
                BuildStatic(*c);
            } else if (moved) {
                c->own->object->setWorldTransform(btTransform(Bt(rotation), Bt(position)));
                world.updateSingleAabb(c->own->object.get());
            }
        }
    }

    void PrepareQuery() {
        Sync();
        world.updateAabbs();
    }

    // The Bullet pose a body asked for with MovePosition/MoveRotation.
    btTransform MoveTarget(const BodyRec& b) const {
        const Rigidbody& rb = *b.rb;
        const btTransform& pose = b.rigid()->getWorldTransform();
        Quaternion q = rb.hasMoveRotation_ ? Normalize(rb.moveRotation_) : Q(pose.getRotation());
        Vector3 origin = rb.hasMovePosition_ ? rb.movePosition_ + q * Scale(rb.transform().LossyScale(), rb.centerOfMass)
                                             : V(pose.getOrigin());
        return btTransform(Bt(q), Bt(origin));
    }

    // Velocities, forces and moves gathered since the last step.
    void ApplyInputs(BodyRec& b, float dt) {
        Rigidbody& rb = *b.rb;
        btRigidBody* body = b.rigid();
        b.moved = false;
        if (body) {
            bool move = rb.hasMovePosition_ || rb.hasMoveRotation_;
            if (b.kinematic) {
                if (move) {
                    // Only the target is set: Bullet derives the velocity that carries the body
                    // there over the step, so it pushes what is in its way.
                    body->setWorldTransform(MoveTarget(b));
                    b.moved = true;
                }
                body->setGravity(btVector3(0, 0, 0));
            } else {
                if (move) {
                    btTransform pose = MoveTarget(b);
                    body->setWorldTransform(pose);
                    body->setInterpolationWorldTransform(pose);
                    body->activate(true);
                }
                if (rb.velocityChanged_) {
                    body->setLinearVelocity(Bt(rb.velocity_));
                    body->setAngularVelocity(Bt(rb.angularVelocity_));
                    body->activate(true);
                }
                Vector3 force = rb.force_ + rb.acceleration_ * b.builtMass;
                if (force != Vector3::Zero() || rb.torque_ != Vector3::Zero()) {
                    body->applyCentralForce(Bt(force));
                    body->applyTorque(Bt(rb.torque_));
                    body->activate(true);
                }
                if (rb.wakeRequested_) body->activate(true);
                body->setGravity(rb.useGravity ? Bt(owner.gravity) : btVector3(0, 0, 0));
                if (body->isActive()) {
                    body->setLinearVelocity(body->getLinearVelocity() / (1 + std::max(rb.drag, 0.0f) * dt));
                    body->setAngularVelocity(body->getAngularVelocity() / (1 + std::max(rb.angularDrag, 0.0f) * dt));
                }
            }
            PlaceCarried(b);
            b.preLinear = body->getLinearVelocity();
            b.preAngular = body->getAngularVelocity();
            b.preCentre = body->getCenterOfMassPosition();
        }
        rb.force_ = rb.acceleration_ = rb.torque_ = Vector3::Zero();
        rb.velocityChanged_ = rb.wakeRequested_ = false;
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }

    bool Ray(Vector3 origin, Vector3 unitDirection, float distance, uint32_t mask, bool triggers,
             const BodyRec* ignore, int matrixLayer, RaycastHit& out, const SimObject** simOut = nullptr) const {
        RayQuery q;
        q.impl = this;
        q.mask = mask;
        q.triggers = triggers;
        q.ignore = ignore;
        q.matrixLayer = matrixLayer;
        q.from = Bt(origin);
        btVector3 to = Bt(origin + unitDirection * distance);
        world.rayTest(q.from, to, q);
        if (!q.collider) return false;
        out.distance = q.m_closestHitFraction * distance;
        out.point = origin + unitDirection * out.distance;
        out.normal = Normalized(V(q.normal));
        out.collider = q.collider;
        out.rigidbody = q.sim->body ? q.sim->body->rb : nullptr;
        if (simOut) *simOut = q.sim;
        return true;
    }

    // ---- wheels ----

    void StepWheels(float dt) {
        struct Work {
            WheelCollider* wheel;
            BodyRec* body;
            WheelCollider::Contact contact;
            const SimObject* ground = nullptr;
        };
        std::vector<Work> work;
        for (auto& b : bodies) b->wheels = b->groundedWheels = 0;
        for (WheelCollider* w : wheels) {
            BodyRec* b = nullptr;
            if (w->enabled() && InScene(*w)) b = OwnerOf(w->object());
            if (!b || !b->rigid()) {
                w->grounded_ = false;
                w->hit_ = {};
                continue;
            }
            ++b->wheels;
            const Transform& t = w->transform();
            Work item{w, b, {}};
            WheelCollider::Contact& c = item.contact;
            c.up = Normalized(t.Up());
            Vector3 top = t.TransformPoint(w->center);
            float reach = std::max(w->suspensionDistance, 0.0f) + std::max(w->radius, 0.01f);
            RaycastHit hit;
            if (c.up != Vector3::Zero() &&
                Ray(top, -c.up, reach, kAllLayers, false, b, LayerOf(w->object()), hit, &item.ground)) {
                c.hit = true;
                c.distance = hit.distance;
                c.point = hit.point;
                c.normal = hit.normal;
                c.collider = hit.collider;
                ++b->groundedWheels;
            }
            work.push_back(item);
        }
        for (auto& b : bodies)
            if (btRigidBody* body = b->rigid(); body && b->wheels > 0 && !b->kinematic &&
                                                body->getActivationState() != DISABLE_DEACTIVATION)
                body->forceActivationState(DISABLE_DEACTIVATION);  // a car must answer its pedals at once

        for (Work& item : work) {
            WheelCollider& w = *item.wheel;
            BodyRec& b = *item.body;
            btRigidBody* body = b.rigid();
            WheelCollider::Contact& c = item.contact;
            const Transform& t = w.transform();
            c.forward = t.Rotation() * (Quaternion::AngleAxis(w.steerAngle, Vector3::Up()) * Vector3::Forward());
            if (c.hit) {
                btVector3 rel = Bt(c.point) - body->getCenterOfMassPosition();
                btVector3 v = body->getVelocityInLocalPoint(rel);
                if (item.ground && item.ground->body && item.ground->body->rigid()) {
                    btRigidBody* g = item.ground->body->rigid();
                    v -= g->getVelocityInLocalPoint(Bt(c.point) - g->getCenterOfMassPosition());
                }
                c.velocity = V(v);
                float share = static_cast<float>(std::max(b.groundedWheels, 1));
                btVector3 fwd = Bt(Normalized(ProjectOnPlane(c.forward, c.normal)));
                btVector3 side = Bt(Normalized(Cross(c.normal, V(fwd))));
                auto massAlong = [&](const btVector3& dir) {
                    if (b.kinematic || dir.length2() < 1e-12f) return 0.0f;
                    btScalar denom = body->computeImpulseDenominator(Bt(c.point), dir);
                    return denom > 0 ? static_cast<float>(1 / denom) / share : 0.0f;
                };
                c.forwardMass = massAlong(fwd);
                c.sideMass = massAlong(side);
                if (!b.kinematic && b.rb->useGravity)
                    c.sprungWeight = b.builtMass * std::max(0.0f, -Dot(owner.gravity, c.up)) / static_cast<float>(b.wheels);
            }
            WheelCollider::Output out = w.Step(c, dt);
            if (out.apply && !b.kinematic && Finite(out.force)) {
                body->applyForce(Bt(out.force), Bt(out.point) - body->getCenterOfMassPosition());
                body->activate(true);
            }
        }
    }

    // ---- events ----

    void Collect(std::map<PairKey, Contact>& contactsNow, std::map<PairKey, Contact>& triggersNow) {
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            SimObject* s0 = SimOf(m->getBody0());
            SimObject* s1 = SimOf(m->getBody1());
            if (!s0 || !s1 || !Allowed(*s0, *s1)) continue;
            bool trigger = s0->trigger || s1->trigger;
            auto& before = trigger ? triggers : contacts;
            auto& now = trigger ? triggersNow : contactsNow;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                Collider* c0 = s0->ColliderAt(p.m_index0);
                Collider* c1 = s1->ColliderAt(p.m_index1);
                ColliderRec* r0 = Find(c0);
                ColliderRec* r1 = Find(c1);
                if (!r0 || !r1 || r0 == r1) continue;
                bool first0 = r0->id < r1->id;
                PairKey key = first0 ? PairKey{r0->id, r1->id} : PairKey{r1->id, r0->id};
                if (!before.count(key) && p.getDistance() > kBeginDistance) continue;
                Contact& t = now[key];
                if (!t.a) {
                    t.a = first0 ? c0 : c1;
                    t.b = first0 ? c1 : c0;
                }
                t.impulse += p.getAppliedImpulse();
                if (p.getDistance() < t.depth) {
                    t.depth = p.getDistance();
                    t.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
                    // Bullet's normal points from body1 to body0.
                    t.normalTowardA = first0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
                }
            }
        }
    }

    Vector3 PreStepVelocity(const Collider& c, const btVector3& point) const {
        ColliderRec* r = Find(&c);
        if (!r || !r->body || !r->body->sim) return Vector3::Zero();
        const BodyRec& b = *r->body;
        return V(b.preLinear + b.preAngular.cross(point - b.preCentre));
    }

    Collision Describe(const Collider& self, Collider& other, const Contact& t, bool selfIsA) const {
        Collision col;
        ColliderRec* r = Find(&other);
        col.collider = &other;
        col.rigidbody = r && r->body ? r->body->rb : nullptr;
        col.gameObject = col.rigidbody ? &col.rigidbody->object() : &other.object();
        col.point = V(t.point);
        col.normal = Normalized(V(selfIsA ? t.normalTowardA : -t.normalTowardA));
        col.relativeVelocity = PreStepVelocity(other, t.point) - PreStepVelocity(self, t.point);
        col.impulse = t.impulse;
        return col;
    }

    // The behaviours of a collider's object, then of its body's object when that is another one.
    template <class F>
    void Send(Collider& self, F&& call) {
        SceneObject* objects[2] = {&self.object(), nullptr};
        if (ColliderRec* r = Find(&self); r && r->body && &r->body->rb->object() != objects[0])
            objects[1] = &r->body->rb->object();
        for (SceneObject* o : objects) {
            if (!o || o->destroying() || !o->activeInHierarchy()) continue;
            std::vector<Behaviour*> targets;
            for (auto& c : o->components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.push_back(b);
            for (Behaviour* b : targets)
                if (b->isActiveAndEnabled()) call(*b);
        }
    }

    void Events() {
        std::map<PairKey, Contact> contactsNow, triggersNow;
        Collect(contactsNow, triggersNow);
        std::vector<Contact> began, entered, left;
        for (auto& [key, t] : contactsNow)
            if (!contacts.count(key)) began.push_back(t);
        for (auto& [key, t] : triggersNow)
            if (!triggers.count(key)) entered.push_back(t);
        for (auto& [key, t] : triggers) {
            if (triggersNow.count(key)) continue;
            // Only a real exit counts: a party that left the simulation leaves silently.
            ColliderRec* a = Find(t.a);
            ColliderRec* b = Find(t.b);
            if (a && b && a->placed && b->placed && (a->placedTrigger || b->placedTrigger)) left.push_back(t);
        }
        contacts = std::move(contactsNow);
        triggers = std::move(triggersNow);

        for (const Contact& t : began) {
            Collision forA = Describe(*t.a, *t.b, t, true);
            Collision forB = Describe(*t.b, *t.a, t, false);
            Send(*t.a, [&](Behaviour& b) { b.OnCollisionEntered(forA); });
            Send(*t.b, [&](Behaviour& b) { b.OnCollisionEntered(forB); });
        }
        for (const Contact& t : entered) {
            Send(*t.a, [&](Behaviour& b) { b.OnTriggerEntered(*t.b); });
            Send(*t.b, [&](Behaviour& b) { b.OnTriggerEntered(*t.a); });
        }
        for (const Contact& t : left) {
            Send(*t.a, [&](Behaviour& b) { b.OnTriggerLeft(*t.b); });
            Send(*t.b, [&](Behaviour& b) { b.OnTriggerLeft(*t.a); });
        }
    }

    void Forget(const Collider* c) {
        auto drop = [c](std::map<PairKey, Contact>& m) {
            std::erase_if(m, [c](const auto& kv) { return kv.second.a == c || kv.second.b == c; });
        };
        drop(contacts);
        drop(triggers);
    }

    // ---- the step ----

    void Step(float dt) {
        Sync();
        for (auto& b : bodies) ApplyInputs(*b, dt);
        world.updateAabbs();
        StepWheels(dt);
        world.stepSimulation(dt, 0);
        for (auto& b : bodies) {
            btRigidBody* body = b->rigid();
            if (!body) continue;
            Rigidbody& rb = *b->rb;
            if (!b->kinematic || b->moved) {
                const btTransform& pose = body->getWorldTransform();
                Quaternion q = Normalize(Q(pose.getRotation()));
                Transform& t = rb.transform();
                t.SetPositionAndRotation(V(pose.getOrigin()) - q * Scale(t.LossyScale(), rb.centerOfMass), q);
                b->lastPosition = t.Position();
                b->lastRotation = t.Rotation();
            }
            rb.velocity_ = V(body->getLinearVelocity());
            rb.angularVelocity_ = V(body->getAngularVelocity());
            rb.sleeping_ = !b->kinematic && !body->isActive();
            PlaceCarried(*b);
        }
        Events();
    }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;  // before the world, which keeps a pointer to it
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    uint64_t nextId = 0;
    std::vector<std::unique_ptr<BodyRec>> bodies;  // registration order, which fixes every iteration order
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<WheelCollider*> wheels;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyIndex;  // lookups only, never iterated
    std::unordered_map<const Collider*, ColliderRec*> colliderIndex;
    std::vector<std::pair<const SceneObject*, BodyRec*>> owners;  // bodies in the scene by object, for lookups
    std::vector<double> scratch;
    std::map<PairKey, Contact> contacts, triggers;  // touching after the last step
    uint32_t ignoreMatrix[32] = {};
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsSimulate(float fixedDelta) {
    if (fixedDelta > 0) impl_->Step(fixedDelta);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, uint32_t layerMask,
                           bool hitTriggers) {
    float length = Magnitude(direction);
    if (!(length > 1e-6f) || !(maxDistance > 0) || !Finite(origin) || !Finite(direction)) return false;
    impl_->PrepareQuery();
    RaycastHit result;
    if (!impl_->Ray(origin, direction / length, std::min(maxDistance, kMaxRayLength), layerMask, hitTriggers, nullptr, -1,
                    result))
        return false;
    if (hit) *hit = result;
    return true;
}

bool PhysicsWorld::Linecast(Vector3 from, Vector3 to, RaycastHit* hit, uint32_t layerMask) {
    Vector3 d = to - from;
    return Raycast(from, d, Magnitude(d), hit, layerMask, false);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        engine_.log.Error("IgnoreLayerCollision: layer numbers must be between 0 and 31.");
        return;
    }
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        impl_->ignoreMatrix[a] |= 1u << b;
        impl_->ignoreMatrix[b] |= 1u << a;
    } else {
        impl_->ignoreMatrix[a] &= ~(1u << b);
        impl_->ignoreMatrix[b] &= ~(1u << a);
    }
    // The broadphase filtered pairs by the old matrix: rebuild everything at the next step.
    for (auto& body : impl_->bodies) impl_->RemoveBody(*body);
    for (auto& c : impl_->colliders) impl_->RemoveSim(c->own);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return impl_->Ignored(a, b);
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (impl_->Find(&body)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &body;
    rec->id = ++impl_->nextId;
    impl_->bodyIndex[&body] = rec.get();
    impl_->bodies.push_back(std::move(rec));
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    BodyRec* rec = impl_->Find(&body);
    if (!rec) return;
    impl_->RemoveBody(*rec);
    for (auto& c : impl_->colliders)
        if (c->body == rec) c->body = nullptr;
    impl_->bodyIndex.erase(&body);
    std::erase_if(impl_->bodies, [rec](const std::unique_ptr<BodyRec>& b) { return b.get() == rec; });
}

void PhysicsWorld::Register(Collider& collider) {
    if (impl_->Find(&collider)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &collider;
    rec->kind = KindOf(collider);
    rec->id = ++impl_->nextId;
    impl_->colliderIndex[&collider] = rec.get();
    impl_->colliders.push_back(std::move(rec));
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderRec* rec = impl_->Find(&collider);
    if (!rec) return;
    // A body holding it is rebuilt without it at the next step.
    for (auto& b : impl_->bodies) {
        bool holds = b->sim && std::find(b->sim->colliders.begin(), b->sim->colliders.end(), &collider) != b->sim->colliders.end();
        for (auto& t : b->triggers) holds = holds || t->colliders[0] == &collider;
        if (holds) impl_->RemoveBody(*b);
    }
    impl_->RemoveSim(rec->own);
    impl_->Forget(&collider);
    impl_->colliderIndex.erase(&collider);
    std::erase_if(impl_->colliders, [rec](const std::unique_ptr<ColliderRec>& c) { return c.get() == rec; });
}

void PhysicsWorld::Register(WheelCollider& wheel) {
    if (std::find(impl_->wheels.begin(), impl_->wheels.end(), &wheel) == impl_->wheels.end()) impl_->wheels.push_back(&wheel);
}

void PhysicsWorld::Unregister(WheelCollider& wheel) { std::erase(impl_->wheels, &wheel); }

}  // namespace carpark
