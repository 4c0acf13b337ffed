/*
 * Keeps the Bullet world matched to the registered bodies and colliders without touching what did
 * not change. Registration, game code's changes and moved transforms only put records in two dirty
 * queues. Sync then drains both in a fixed order: which bodies are in the scene, which body owns
 * each collider, the bodies' Bullet objects, and last the static colliders. Poses written back
 * through WritePose go around that queueing, so a stepped body does not come back as a change made
 * by game code.
 */
#include "platform/physics/physics_scene.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace carpark {

namespace {

template <class R>
void SortById(std::vector<R*>& list) {
    // Bodies and colliders draw ids from the same counter, so no two records tie, and the order
    // does not depend on how the queue was filled.
    std::sort(list.begin(), list.end(), [](const R* a, const R* b) { return a->id < b->id; });
}

}  // namespace

// A layer outside 0 to 31 counts as layer 0, so the result can be used as a shift into the 32-bit
// rows of ignoreMatrix_: 32 gives 0, 31 stays 31.
int LayerOf(const SceneObject& o) { return o.layer >= 0 && o.layer < 32 ? o.layer : 0; }

PhysicsScene::PhysicsScene() {
    // Several contact points from the first touch, so a flat landing stays flat.
    config_.setConvexConvexMultipointIterations();
    config_.setPlaneConvexMultipointIterations();
    dispatcher_.scene = this;
    filter_.scene = this;
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    world_.setGravity(btVector3(0, 0, 0));  // each body gets its own when stepped
    world_.setForceUpdateAllAabbs(false);   // bounds are updated for what moved
    BodiesChanged();
}

PhysicsScene::~PhysicsScene() {
    // Done here, while the world, broadphase and dispatcher that RemoveSim calls into still exist.
    for (auto& b : bodies_) RemoveBody(*b);
    for (auto& [collider, c] : colliders_) RemoveSim(c->own);
}

// ---- filters ----

bool PhysicsScene::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    SimObject* a = SimObject::Of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    SimObject* b = SimObject::Of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && scene->Allowed(*a, *b);
}

bool PhysicsScene::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet's own test first: it drops a pair that sleeps on both sides at once, and a resting
    // scene is mostly such pairs.
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    // The broadphase filter is asked when a pair is made, so a pair already in the cache is put to
    // Allowed again here.
    SimObject* sa = SimObject::Of(a);
    SimObject* sb = SimObject::Of(b);
    return sa && sb && scene->Allowed(*sa, *sb);
}

int PhysicsScene::LayerOfSim(const SimObject& s) const {
    if (s.body) return LayerOf(s.body->rb->object());
    return s.parts.empty() ? 0 : LayerOf(s.parts[0]->collider->object());
}

void PhysicsScene::SetIgnored(int a, int b, bool ignore) {
    // The count moves only when the bit really flips, so ignoring the same pair twice counts once.
    if (Ignored(a, b) != ignore) ignoredPairs_ += ignore ? 1 : -1;
    if (ignore) {
        // Both rows are kept symmetric: ignoring 3 and 5 sets bit 5 in row 3 and bit 3 in row 5,
        // so either order of lookup agrees. Both layers must be within 0 to 31.
        ignoreMatrix_[a] |= 1u << b;
        ignoreMatrix_[b] |= 1u << a;
    } else {
        ignoreMatrix_[a] &= ~(1u << b);
        ignoreMatrix_[b] &= ~(1u << a);
    }
}

// ---- lookups ----

ColliderRec* PhysicsScene::Find(const Collider* c) const {
    auto it = colliders_.find(c);
    return it == colliders_.end() ? nullptr : it->second.get();
}

BodyRec* PhysicsScene::OwnerOf(const SceneObject& o) const {
    // The nearest body wins, starting at the object itself. One that is not in the scene is passed
    // over, and its colliders go to a body further up or, with none, become static. The answer
    // rests on inScene, which Sync settles before it asks.
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        auto it = nodes_.find(t);
        if (it == nodes_.end()) continue;
        for (BodyRec* b : it->second.bodies)
            if (b->inScene) return b;
    }
    return nullptr;
}

BodyRec* PhysicsScene::OwnerOf(const SceneObject& o, OwnerCache& cache) const {
    const uint64_t hierarchy = Transform::HierarchyVersion();
    // A null owner is cached like any other, so an object without a body does not climb its
    // parents each time.
    if (cache.object != &o || cache.bodies != bodiesVersion_ || cache.hierarchy != hierarchy)
        cache = {&o, OwnerOf(o), bodiesVersion_, hierarchy};
    return cache.owner;
}

// ---- registration ----

void PhysicsScene::Register(Rigidbody& body) {
    if (bodyIndex_.count(&body)) return;
    // Makes every body's stored `alone` answer out of date, since the newcomer may sit below one
    // of them.
    ++layoutVersion_;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &body;
    rec->id = ++nextId_;
    bodyIndex_[&body] = rec.get();
    nodes_[&body.transform()].bodies.push_back(rec.get());
    BodiesChanged();
    // The walks down the hierarchy skip children with a watch count of 0, so each registration
    // needs its Watch, and each removal its Unwatch.
    body.transform().Watch(*this);
    Mark(*rec, DirtyAll);
    // The colliders below may belong to it now.
    MarkCollidersBelow(body.transform());
    bodies_.push_back(std::move(rec));
    steppedStale_ = true;
}

void PhysicsScene::Unregister(Rigidbody& body) {
    auto it = bodyIndex_.find(&body);
    if (it == bodyIndex_.end()) return;
    ++layoutVersion_;
    BodyRec* rec = it->second;
    RemoveBody(*rec);
    for (ColliderRec* c : rec->members) {
        c->body = nullptr;  // to another body or static at the next sync
        Mark(*c);
    }
    Node& node = nodes_[&body.transform()];
    std::erase(node.bodies, rec);
    BodiesChanged();
    // `node` refers into nodes_ and must not be used after this erase.
    if (node.bodies.empty() && node.colliders.empty()) nodes_.erase(&body.transform());
    body.transform().Unwatch();
    // The queue holds raw pointers, so the record has to leave it before bodies_ frees it below.
    std::erase(dirtyBodies_, rec);
    bodyIndex_.erase(it);
    std::erase_if(bodies_, [rec](const std::unique_ptr<BodyRec>& b) { return b.get() == rec; });
}

void PhysicsScene::MarkChanged(Rigidbody& body) {
    if (auto it = bodyIndex_.find(&body); it != bodyIndex_.end()) Mark(*it->second, DirtyAll);
}

void PhysicsScene::Register(Collider& collider) {
    if (colliders_.count(&collider)) return;
    ++layoutVersion_;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &collider;
    rec->id = ++nextId_;
    nodes_[&collider.transform()].colliders.push_back(rec.get());
    collider.transform().Watch(*this);
    Mark(*rec);
    colliders_.emplace(&collider, std::move(rec));
}

void PhysicsScene::Unregister(Collider& collider) {
    auto it = colliders_.find(&collider);
    if (it == colliders_.end()) return;
    ++layoutVersion_;
    ColliderRec* rec = it->second.get();
    if (BodyRec* b = rec->body) {
        // Its body is rebuilt without it at the next sync.
        RemoveBody(*b);
        std::erase(b->members, rec);
        Mark(*b, DirtyAll);
    }
    RemoveSim(rec->own);
    Node& node = nodes_[&collider.transform()];
    std::erase(node.colliders, rec);
    if (node.bodies.empty() && node.colliders.empty()) nodes_.erase(&collider.transform());
    collider.transform().Unwatch();
    // Takes the record out without a search: the last entry moves into its slot and learns its new
    // index. With five queued and this one at 1, the entry from 4 goes to 1. If this one is itself
    // the last, it is written over itself and popped. The lost order does not matter, as Sync
    // sorts.
    if (rec->dirty) {
        ColliderRec* last = dirtyColliders_.back();
        dirtyColliders_[rec->queueIndex] = last;
        last->queueIndex = rec->queueIndex;
        dirtyColliders_.pop_back();
    }
    colliders_.erase(it);
}

void PhysicsScene::MarkChanged(Collider& collider) {
    ++layoutVersion_;
    if (ColliderRec* rec = Find(&collider)) Mark(*rec);
}

void PhysicsScene::RebuildAll() {
    for (auto& b : bodies_) {
        RemoveBody(*b);
        Mark(*b, DirtyAll);
    }
    for (auto& [collider, c] : colliders_) {
        RemoveSim(c->own);
        Mark(*c);
    }
}

// ---- what changed ----

void PhysicsScene::Mark(BodyRec& b, uint8_t what) {
    // A nonzero `dirty` means the body is queued, so `what` must not be 0. Later marks only add
    // bits: a body queued for its pose can still be raised to DirtyAll.
    if (!b.dirty) dirtyBodies_.push_back(&b);
    b.dirty |= what;
}

void PhysicsScene::Mark(ColliderRec& c) {
    if (c.dirty) return;
    c.dirty = true;
    c.queueIndex = dirtyColliders_.size();
    dirtyColliders_.push_back(&c);
}

void PhysicsScene::OnTransformChanged(Transform& changed) {
    // With nothing else to queue below the body, the whole walk would mark nothing, so it is
    // skipped.
    if (writing_ && writing_->alone && &changed == &writing_->rb->transform()) return;
    MarkBelow(changed, false);
}

// Bodies at or below a change may have moved; colliders too, unless a body between them and the
// change carries them (their place in that body stays; its rescaling is seen by the body). Planes
// never belong to a body. A body whose presence is out of date is queued already, and its sync
// looks at every collider below it.
void PhysicsScene::MarkBelow(const Transform& t, bool belowBody) {
    if (auto it = nodes_.find(&t); it != nodes_.end()) {
        Node& node = it->second;
        for (BodyRec* b : node.bodies) {
            if (b != writing_) Mark(*b, DirtyPose);
            // Set before this node's colliders are looked at, so those on the same object as a
            // body in the scene count as carried. The body being written counts too, though it is
            // not queued.
            belowBody = belowBody || b->inScene;
        }
        for (ColliderRec* c : node.colliders)
            if (!belowBody || c->collider->shape() == ColliderShape::Plane) Mark(*c);
    }
    for (const Transform* child : t.children())
        if (child->watchCount() > 0) MarkBelow(*child, belowBody);
}

void PhysicsScene::WritePose(BodyRec& b, const Vector3& position, const Quaternion& rotation) {
    Transform& t = b.rb->transform();
    if (!plainSteps_) {
        const uint64_t hierarchy = Transform::HierarchyVersion();
        // The walk below the body is repeated only after the hierarchy or the registered set
        // changed; otherwise the last answer stands.
        if (b.aloneHierarchy != hierarchy || b.aloneLayout != layoutVersion_) {
            b.alone = AloneBelow(t, b);
            b.aloneHierarchy = hierarchy;
            b.aloneLayout = layoutVersion_;
        }
        writing_ = &b;
    }
    t.SetPositionAndRotation(position, rotation);
    writing_ = nullptr;
    // Read back rather than copied from the arguments: Teleport compares exactly with what the
    // transform returns, and going through a parent's space may round.
    b.lastPosition = t.Position();
    b.lastRotation = t.Rotation();
}

// What MarkBelow would queue for a body's own move besides the body: other bodies at or below it,
// and planes (which no body carries).
bool PhysicsScene::AloneBelow(const Transform& t, const BodyRec& b) const {
    if (auto it = nodes_.find(&t); it != nodes_.end()) {
        for (const BodyRec* other : it->second.bodies)
            if (other != &b) return false;
        for (const ColliderRec* c : it->second.colliders)
            if (c->collider->shape() == ColliderShape::Plane) return false;
    }
    for (const Transform* child : t.children())
        if (child->watchCount() > 0 && !AloneBelow(*child, b)) return false;
    return true;
}

// Unlike MarkBelow, this does not stop at bodies in between, because ownership itself may have
// changed.
void PhysicsScene::MarkCollidersBelow(const Transform& t) {
    if (auto it = nodes_.find(&t); it != nodes_.end())
        for (ColliderRec* c : it->second.colliders) Mark(*c);
    for (const Transform* child : t.children())
        if (child->watchCount() > 0) MarkCollidersBelow(*child);
}

void PhysicsScene::Restep() {
    stepped_.simulated.clear();
    stepped_.outside.clear();
    for (const auto& b : bodies_) {
        // A registered body without a Bullet object, such as one that is inactive, is listed as
        // outside and told so.
        if (b->sim)
            stepped_.simulated.push_back(b.get());
        else
            stepped_.outside.push_back(b->rb);
        b->rb->SetOutside(!b->sim);
    }
    steppedStale_ = false;
    outsideAsked_ = true;
}

// ---- sync ----

void PhysicsScene::Sync() {
    if (dirtyBodies_.empty() && dirtyColliders_.empty()) return;
    // Who is in the scene first, so colliders find their owners; a body that comes or goes
    // changes the owner of what is below it.
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        BodyRec& b = *dirtyBodies_[i];
        bool in = b.rb->isActiveAndEnabled();
        if (in == b.inScene) continue;
        b.inScene = in;
        BodiesChanged();
        // Set directly, as the body is already in the queue being walked.
        b.dirty |= DirtyAll;
        MarkCollidersBelow(b.rb->transform());
    }
    SortById(dirtyColliders_);
    // Has to come before the bodies are sorted and synced: it fills their member lists and may
    // queue more bodies.
    for (ColliderRec* c : dirtyColliders_) SyncOwner(*c);
    // In registration order, bodies before static colliders, as Bullet's pair order follows.
    SortById(dirtyBodies_);
    for (BodyRec* b : dirtyBodies_) SyncBody(*b);
    for (ColliderRec* c : dirtyColliders_) SyncStatic(*c);
    // Flags are cleared only after all passes, so a record marked again during them is not queued
    // twice.
    for (BodyRec* b : dirtyBodies_) b->dirty = 0;
    for (ColliderRec* c : dirtyColliders_) c->dirty = false;
    dirtyBodies_.clear();
    dirtyColliders_.clear();
}

void PhysicsScene::SyncOwner(ColliderRec& c) {
    Collider& col = *c.collider;
    c.placed = col.shape() != ColliderShape::None && col.isActiveAndEnabled();
    c.placedTrigger = c.placed && col.isTrigger();
    BodyRec* owner = c.placed && col.shape() != ColliderShape::Plane ? OwnerOf(col.object()) : nullptr;
    if (owner != c.body) {
        if (c.body) {
            // The old owner is marked as well, since its shape still contains this collider.
            std::erase(c.body->members, &c);
            Mark(*c.body, DirtyAll);
        }
        c.body = owner;
        if (owner) owner->members.push_back(&c);
    }
    if (c.body) Mark(*c.body, DirtyAll);  // its shape or place in the body may have changed
}

void PhysicsScene::SyncBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    if (!b.inScene) {
        if (b.sim) {
            RemoveBody(b);
            rb.SetStepResult(Vector3::Zero(), Vector3::Zero(), rb.IsSleeping());
        }
        return;
    }
    // Only the pose is in question, so the signature need not be computed. A changed scale goes
    // the long way, as it alters the shapes and their places.
    if (b.sim && !(b.dirty & DirtyAll) && rb.transform().LossyScale() == b.builtScale) {
        Teleport(b);
        return;
    }
    SortById(b.members);
    BodySignature(b, scratch_);
    // Mass is not part of the signature, so a change of mass alone keeps the Bullet body and is
    // handled by UpdateMass.
    if (!b.sim || scratch_ != b.signature) {
        BuildBody(b, scratch_);
        return;
    }
    Teleport(b);
    UpdateMass(b);
}

void PhysicsScene::SyncStatic(ColliderRec& c) {
    if (!c.placed || c.body) {
        RemoveSim(c.own);
        return;
    }
    const Transform& t = c.collider->transform();
    Vector3 position = t.TransformPoint(c.collider->center());
    Quaternion rotation = t.Rotation();
    bool moved = position != c.position || rotation != c.rotation;
    // Stored before BuildStatic, which places the new object from these fields.
    c.position = position;
    c.rotation = rotation;
    if (!c.own || KeyOf(*c.collider) != c.key) {
        BuildStatic(c);
    } else if (moved) {
        c.own->object->setWorldTransform(btTransform(Bt(rotation), Bt(position)));
        // The object sleeps and is not in the world's list, so Bullet's own pass would not refresh
        // its bounds after the move.
        world_.updateSingleAabb(c.own->object.get());
    }
}

}  // namespace carpark
