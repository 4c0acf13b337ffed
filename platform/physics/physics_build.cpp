// Building the Bullet objects of bodies and static colliders.
#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigidbody.h"

namespace carpark {

namespace {

// Bullet multiplies both parties' friction; this gives the usual 0.6 for a pair.
constexpr float kFriction = 0.7745967f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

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

btTransform BodyPose(const BodyRec& b) {
    const Transform& t = b.rb->transform();
    Quaternion q = t.Rotation();
    Vector3 origin = t.Position() + q * Scale(t.LossyScale(), b.rb->centerOfMass());
    return btTransform(Bt(q), Bt(origin));
}

// Where a collider of a body sits in the body's frame (origin at the centre of mass).
btTransform ChildPose(const Collider& c, const BodyRec& b) {
    Vector3 p = c.center();
    Quaternion q = Quaternion::Identity();
    PoseIn(c.transform(), b.rb->transform(), p, q);
    Vector3 s = b.rb->transform().LossyScale();
    return btTransform(Bt(Normalize(q)), Bt(Scale(s, p) - Scale(s, b.rb->centerOfMass())));
}

btVector3 Inertia(const btCollisionShape& shape, float mass) {
    btVector3 inertia(0, 0, 0);
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
        shape.calculateLocalInertia(mass, inertia);
    else
        inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit box, for a body without solid colliders
    return inertia;
}

}  // namespace

void SimObject::AddPart(ColliderRec* c) {
    parts.push_back(c);
    only = parts.size() == 1 ? c : nullptr;
    onlyId = only ? only->id : 0;
}

const btCollisionShape* SimObject::ShapeAt(int index, btTransform& pose) const {
    pose = object->getWorldTransform();
    if (kind != Kind::Body) return shape.get();
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
    auto* compound = static_cast<const btCompoundShape*>(shape.get());
    if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
    pose = pose * compound->getChildTransform(index);
    return compound->getChildShape(index);
}

void PhysicsScene::RemoveSim(std::unique_ptr<SimObject>& sim) {
    if (!sim) return;
    if (sim->kind == SimObject::Kind::Static) {
        // Only in the broadphase (see BuildStatic).
        btCollisionObject* o = sim->object.get();
        if (btBroadphaseProxy* proxy = o->getBroadphaseHandle()) {
            broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher_);
            broadphase_.destroyProxy(proxy, &dispatcher_);
            o->setBroadphaseHandle(nullptr);
        }
    } else {
        world_.removeCollisionObject(sim->object.get());
    }
    sim.reset();
}

void PhysicsScene::RemoveBody(BodyRec& b) {
    steppedStale_ = true;  // building a body takes it out first
    RemoveSim(b.sim);
    for (auto& t : b.triggers) RemoveSim(t);
    b.triggers.clear();
    b.signature.clear();
}

// Everything the body's Bullet objects are built from; members sorted by id.
void PhysicsScene::BodySignature(const BodyRec& b, std::vector<double>& sig) const {
    sig.clear();
    sig.push_back(b.rb->isKinematic() ? 1 : 0);
    Push(sig, b.rb->transform().LossyScale());
    Push(sig, b.rb->centerOfMass());
    for (bool triggers : {false, true}) {
        sig.push_back(-1);
        for (ColliderRec* c : b.members) {
            if (c->placedTrigger != triggers) continue;
            sig.push_back(static_cast<double>(c->id));
            for (float f : KeyOf(*c->collider)) sig.push_back(f);
            btTransform pose = ChildPose(*c->collider, b);
            Push(sig, V(pose.getOrigin()));
            Push(sig, Q(pose.getRotation()));
        }
    }
}

void PhysicsScene::BuildBody(BodyRec& b, const std::vector<double>& signature) {
    RemoveBody(b);
    Rigidbody& rb = *b.rb;
    auto sim = std::make_unique<SimObject>();
    sim->kind = SimObject::Kind::Body;
    sim->body = &b;
    bool solid = std::any_of(b.members.begin(), b.members.end(),
                             [](const ColliderRec* c) { return !c->placedTrigger; });
    if (!solid) {
        sim->shape = std::make_unique<btEmptyShape>();
    } else {
        auto compound = std::make_unique<btCompoundShape>();
        for (ColliderRec* c : b.members) {
            if (c->placedTrigger) continue;
            auto child = MakeShape(*c->collider);
            compound->addChildShape(ChildPose(*c->collider, b), child.get());
            sim->childShapes.push_back(std::move(child));
            sim->AddPart(c);
        }
        sim->shape = std::move(compound);
    }
    b.kinematic = rb.isKinematic();
    float mass = b.kinematic ? 0.0f : rb.effectiveMass();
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
    b.gravitySet = btVector3(0, 0, 0);
    b.gravityKnown = true;
    if (b.kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setLinearVelocity(Bt(rb.velocity()));
        body->setAngularVelocity(Bt(rb.angularVelocity()));
        if (solid) {
            // Fast small bodies (projectiles) sweep instead of tunnelling through walls.
            btVector3 lo, hi;
            sim->shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 half = (hi - lo) * 0.5f;
            float smallest = std::max(std::min({half.x(), half.y(), half.z()}), kMinShapeExtent);
            body->setCcdMotionThreshold(smallest);
            body->setCcdSweptSphereRadius(smallest * 0.5f);
        }
    }
    body->setUserPointer(sim.get());
    sim->object = std::move(body);
    world_.addRigidBody(static_cast<btRigidBody*>(sim->object.get()), 1, -1);
    b.sim = std::move(sim);
    b.builtMass = mass;
    b.builtScale = rb.transform().LossyScale();

    for (ColliderRec* c : b.members) {
        if (!c->placedTrigger) continue;
        auto t = std::make_unique<SimObject>();
        t->kind = SimObject::Kind::Trigger;
        t->body = &b;
        t->trigger = true;
        t->AddPart(c);
        t->shape = MakeShape(*c->collider);
        t->offset = ChildPose(*c->collider, b);
        t->object = std::make_unique<btCollisionObject>();
        t->object->setCollisionShape(t->shape.get());
        t->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        t->object->setActivationState(DISABLE_DEACTIVATION);
        t->object->setWorldTransform(pose * t->offset);
        t->object->setUserPointer(t.get());
        world_.addCollisionObject(t->object.get(), 1, -1);
        b.triggers.push_back(std::move(t));
    }
    b.signature = signature;
    b.lastPosition = rb.transform().Position();
    b.lastRotation = rb.transform().Rotation();
}

void PhysicsScene::BuildStatic(ColliderRec& c) {
    RemoveSim(c.own);
    auto sim = std::make_unique<SimObject>();
    sim->kind = SimObject::Kind::Static;
    sim->trigger = c.collider->isTrigger();
    sim->AddPart(&c);
    sim->shape = MakeShape(*c.collider);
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
    // Into the broadphase only, not the world's list of objects: the world walks that list
    // several times a step, and a static collider has nothing to do there. Pairs with it are
    // found and collided through the broadphase as for any object.
    btCollisionObject* o = sim->object.get();
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    o->setBroadphaseHandle(
        broadphase_.createProxy(lo, hi, o->getCollisionShape()->getShapeType(), o, 1, -1, &dispatcher_));
    c.own = std::move(sim);
    c.key = KeyOf(*c.collider);
}

void PhysicsScene::PlaceCarried(BodyRec& b) {
    if (!b.sim) return;
    const btTransform& pose = b.sim->object->getWorldTransform();
    for (auto& t : b.triggers) t->object->setWorldTransform(pose * t->offset);
}

// Moving the transform from game code places the body there.
void PhysicsScene::Teleport(BodyRec& b) {
    const Transform& t = b.rb->transform();
    if (t.Position() == b.lastPosition && t.Rotation() == b.lastRotation) return;
    btRigidBody* body = b.rigid();
    btTransform pose = BodyPose(b);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->activate(true);
    b.lastPosition = t.Position();
    b.lastRotation = t.Rotation();
    PlaceCarried(b);
    UpdateBounds(b);
}

void PhysicsScene::UpdateMass(BodyRec& b) {
    float mass = b.rb->effectiveMass();
    if (b.kinematic || mass == b.builtMass) return;
    btRigidBody* body = b.rigid();
    body->setMassProps(mass, Inertia(*b.sim->shape, mass));
    body->updateInertiaTensor();
    b.builtMass = mass;
    b.gravityKnown = false;
}

}  // namespace carpark
