#include "platform/physics/contact_events.h"

#include <algorithm>
#include <span>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigidbody.h"

namespace carpark {

namespace {

// A contact or overlap begins within this separation and lasts while the pair keeps any
// contact point at all (Bullet drops points beyond its breaking threshold), so resting contacts
// that hover around zero separation do not flicker.
constexpr float kBeginDistance = 0.005f;

// Static, or a body asleep through the whole step: Bullet left its contacts as they were (a
// body that fell asleep during the step had them brought up to date first).
bool Resting(const SimObject& s) {
    if (s.kind == SimObject::Kind::Static) return true;
    if (s.kind != SimObject::Kind::Body || !s.body || s.body->kinematic) return false;
    return s.body->asleep && !s.object->isActive();
}

// The Bullet object a collider is simulated by, if it is one that can rest.
const SimObject* RestingSim(const ColliderRec& r) {
    if (!r.placed) return nullptr;
    const SimObject* s = r.body ? (r.placedTrigger ? nullptr : r.body->sim.get()) : r.own.get();
    return s && Resting(*s) ? s : nullptr;
}

// The step's manifolds, from Bullet's own dispatcher (the scene's overrides only its filter),
// read without a look in its vtable.
std::span<btPersistentManifold* const> Manifolds(btCollisionDispatcher& d) {
    return {d.btCollisionDispatcher::getInternalManifoldPointer(),
            static_cast<size_t>(d.btCollisionDispatcher::getNumManifolds())};
}

// A pair that rests on both sides, and may touch: Bullet left its contact points as they were.
bool PairRests(const PhysicsScene& scene, const ColliderRec& a, const ColliderRec& b) {
    const SimObject* s0 = RestingSim(a);
    const SimObject* s1 = s0 ? RestingSim(b) : nullptr;
    return s1 && scene.Allowed(*s0, *s1);
}

Vector3 PreStepVelocity(const PhysicsScene& scene, const Collider& c, const btVector3& point) {
    ColliderRec* r = scene.Find(&c);
    if (!r || !r->body || !r->body->sim) return Vector3::Zero();
    const BodyRec& b = *r->body;
    return V(b.preLinear + b.preAngular.cross(point - b.preCentre));
}

// The behaviours of a collider's object, then of its body's object when that is another one.
void Send(const PhysicsScene& scene, Collider& self, const std::function<void(Behaviour&)>& call) {
    SceneObject* objects[2] = {&self.object(), nullptr};
    if (ColliderRec* r = scene.Find(&self); r && r->body && &r->body->rb->object() != objects[0])
        objects[1] = &r->body->rb->object();
    for (SceneObject* o : objects)
        if (o) ForEachActiveBehaviour(*o, call);
}

// A pair's key: the two colliders' ids, lower first, whichever way round the manifold holds them.
std::pair<uint64_t, uint64_t> KeyOf(uint64_t a, uint64_t b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }
std::pair<uint64_t, uint64_t> KeyOf(const ColliderRec& a, const ColliderRec& b) { return KeyOf(a.id, b.id); }

}  // namespace

ContactEvents::ContactEvents() {
    // Room for a busy scene's contacts from the start, so that its first collisions do not grow
    // the lists.
    constexpr size_t kRoom = 256;
    for (Lists* l : {&touching_, &woke_, &fresh_}) {
        l->contacts.reserve(kRoom);
        l->triggers.reserve(kRoom);
    }
    points_.reserve(4 * kRoom);
    merged_.reserve(kRoom);
    began_.reserve(kRoom);
    entered_.reserve(kRoom);
    left_.reserve(kRoom);
}

bool ContactEvents::Has(const std::vector<Pair>& sorted, const PairKey& key) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const Pair& c, const PairKey& k) { return c.key < k; });
    return it != sorted.end() && it->key == key;
}

ContactEvents::Pair* ContactEvents::Find(std::vector<Pair>& sorted, const PairKey& key) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const Pair& c, const PairKey& k) { return c.key < k; });
    return it != sorted.end() && it->key == key ? &*it : nullptr;
}

// The impulses summed, the deepest point (the first of equals) as its place.
ContactEvents::Contact ContactEvents::Describe(const Pair& pair, size_t first, size_t last) const {
    Contact t;
    t.pair = pair;
    float depth = 0;
    for (size_t i = first; i < last; ++i) {
        const Point& q = points_[i];
        const btManifoldPoint& p = q.manifold->getContactPoint(q.index);
        float d = p.getDistance();
        if (i == first) {
            t.impulse = p.getAppliedImpulse();
        } else {
            t.impulse += p.getAppliedImpulse();
            if (!(d < depth)) continue;
        }
        depth = d;
        t.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
        // Bullet's normal points from body1 to body0.
        t.normalTowardA = q.swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
    }
    return t;
}

// A pair found in the manifolds below does not rest (its manifold would have been passed over),
// so it is one that Collect would look at again and find still touching; one not found is kept
// only if it rests. The manifolds are read as Collect reads them.
bool ContactEvents::Unchanged(PhysicsScene& scene) {
    const uint64_t check = ++checks_;
    for (const btPersistentManifold* m : Manifolds(scene.dispatcher())) {
        if (m->getNumContacts() == 0) continue;
        SimObject* s0 = SimObject::Of(m->getBody0());
        SimObject* s1 = SimObject::Of(m->getBody1());
        if (!s0 || !s1 || (Resting(*s0) && Resting(*s1)) || !scene.Allowed(*s0, *s1)) continue;
        std::vector<Pair>& before = s0->trigger || s1->trigger ? touching_.triggers : touching_.contacts;
        if (s0->only && s1->only) {
            // Every point is of the same two colliders, whose ids the objects keep at hand.
            if (s0->only == s1->only) continue;
            if (Pair* t = Find(before, KeyOf(s0->onlyId, s1->onlyId))) {
                t->seen = check;
                continue;
            }
        }
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRec* r0 = s0->PartAt(p.m_index0);
            ColliderRec* r1 = s1->PartAt(p.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            if (Pair* t = Find(before, KeyOf(*r0, *r1))) {
                t->seen = check;
                continue;
            }
            if (p.getDistance() > kBeginDistance) continue;
            return false;  // a pair begins
        }
    }
    for (const std::vector<Pair>* list : {&touching_.contacts, &touching_.triggers})
        for (const Pair& t : *list)
            if (t.seen != check && !PairRests(scene, *t.ra, *t.rb)) return false;  // gone, or left
    return true;
}

void ContactEvents::Collect(PhysicsScene& scene) {
    began_.clear();
    entered_.clear();
    left_.clear();
    // The plain way compares every step in full, for tests to set the shortcut beside.
    if (!scene.plainSteps() && Unchanged(scene)) return;
    // Pairs that rest on both sides touch as they did and stay; the others move to woke_, in
    // order, to be looked at again.
    auto keepResting = [&](std::vector<Pair>& list, std::vector<Pair>& woke) {
        woke.clear();
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const Pair& t = list[i];
            if (PairRests(scene, *t.ra, *t.rb)) {
                if (kept != i) list[kept] = t;
                ++kept;
            } else {
                woke.push_back(t);
            }
        }
        list.resize(kept);
    };
    keepResting(touching_.contacts, woke_.contacts);
    keepResting(touching_.triggers, woke_.triggers);

    points_.clear();
    uint32_t order = 0;
    for (const btPersistentManifold* m : Manifolds(scene.dispatcher())) {
        if (m->getNumContacts() == 0) continue;
        SimObject* s0 = SimObject::Of(m->getBody0());
        SimObject* s1 = SimObject::Of(m->getBody1());
        if (!s0 || !s1 || (Resting(*s0) && Resting(*s1)) || !scene.Allowed(*s0, *s1)) continue;
        bool trigger = s0->trigger || s1->trigger;
        // A pair that does not rest now was not kept: it touched before if it woke.
        const auto& before = trigger ? woke_.triggers : woke_.contacts;
        if (s0->only && s1->only) {
            // Every point is of the same two colliders. One that touched before still does, and
            // its points are not read: only a pair that begins is described by them.
            ColliderRec* r0 = s0->only;
            ColliderRec* r1 = s1->only;
            if (r0 == r1) continue;
            bool first0 = s0->onlyId < s1->onlyId;
            PairKey key = KeyOf(s0->onlyId, s1->onlyId);
            if (Has(before, key)) {
                Point& point = points_.emplace_back();
                point.key = key;
                point.ra = first0 ? r0 : r1;
                point.rb = first0 ? r1 : r0;
                point.manifold = m;
                point.order = order++;
                point.trigger = trigger;
                point.swapped = !first0;
                continue;
            }
        }
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRec* r0 = s0->PartAt(p.m_index0);
            ColliderRec* r1 = s1->PartAt(p.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            bool first0 = r0->id < r1->id;
            PairKey key = KeyOf(*r0, *r1);
            if (p.getDistance() > kBeginDistance && !Has(before, key)) continue;
            // Written in place: a copy of a record just written field by field stalls the store.
            Point& point = points_.emplace_back();
            point.key = key;
            point.ra = first0 ? r0 : r1;
            point.rb = first0 ? r1 : r0;
            point.manifold = m;
            point.index = j;
            point.order = order++;
            point.trigger = trigger;
            point.swapped = !first0;
        }
    }
    // The points of a pair, in Bullet's order, make one contact.
    std::sort(points_.begin(), points_.end(),
              [](const Point& x, const Point& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    fresh_.contacts.clear();
    fresh_.triggers.clear();
    // Began: found now and not touching before; the kept pairs touched before, and a found pair
    // that touched before woke.
    for (size_t i = 0; i < points_.size();) {
        const Point& first = points_[i];
        size_t end = i + 1;
        while (end < points_.size() && points_[end].key == first.key) ++end;
        Pair pair{first.key, first.ra->collider, first.rb->collider, first.ra, first.rb};
        if (first.trigger) {
            fresh_.triggers.push_back(pair);
            if (!Has(woke_.triggers, pair.key)) entered_.push_back(pair);
        } else {
            fresh_.contacts.push_back(pair);
            if (!Has(woke_.contacts, pair.key)) began_.push_back(Describe(pair, i, end));
        }
        i = end;
    }
    // Left: a woken pair not found again, and only by a real exit: a party that left the
    // simulation leaves silently.
    for (const Pair& t : woke_.triggers) {
        if (Has(fresh_.triggers, t.key)) continue;
        ColliderRec* a = scene.Find(t.a);
        ColliderRec* b = scene.Find(t.b);
        if (a && b && a->placed && b->placed && (a->placedTrigger || b->placedTrigger)) left_.push_back(t);
    }
    // The kept pairs and the found ones are sorted each, and never the same pairs.
    auto join = [this](std::vector<Pair>& list, const std::vector<Pair>& found) {
        if (found.empty()) return;
        merged_.resize(list.size() + found.size());
        std::merge(list.begin(), list.end(), found.begin(), found.end(), merged_.begin(),
                   [](const Pair& x, const Pair& y) { return x.key < y.key; });
        list.swap(merged_);
    };
    join(touching_.contacts, fresh_.contacts);
    join(touching_.triggers, fresh_.triggers);
}

void ContactEvents::Deliver(PhysicsScene& scene) {
    Collect(scene);
    if (began_.empty() && entered_.empty() && left_.empty()) return;

    auto describe = [&](const Collider& self, Collider& other, const Contact& t, bool selfIsA) {
        Collision col;
        ColliderRec* r = scene.Find(&other);
        col.collider = &other;
        col.rigidbody = r && r->body ? r->body->rb : nullptr;
        col.gameObject = col.rigidbody ? &col.rigidbody->object() : &other.object();
        col.point = V(t.point);
        col.normal = Normalized(V(selfIsA ? t.normalTowardA : -t.normalTowardA));
        col.relativeVelocity = PreStepVelocity(scene, other, t.point) - PreStepVelocity(scene, self, t.point);
        col.impulse = t.impulse;
        return col;
    };
    // A behaviour may add or remove colliders while it is told: the lists it could change are
    // not the ones walked here.
    for (size_t i = 0; i < began_.size(); ++i) {
        const Contact t = began_[i];
        Collider& a = *t.pair.a;
        Collider& b = *t.pair.b;
        Collision forA = describe(a, b, t, true);
        Collision forB = describe(b, a, t, false);
        Send(scene, a, [&](Behaviour& x) { x.OnCollisionEntered(forA); });
        Send(scene, b, [&](Behaviour& x) { x.OnCollisionEntered(forB); });
    }
    for (size_t i = 0; i < entered_.size(); ++i) {
        const Pair t = entered_[i];
        Send(scene, *t.a, [&](Behaviour& b) { b.OnTriggerEntered(*t.b); });
        Send(scene, *t.b, [&](Behaviour& b) { b.OnTriggerEntered(*t.a); });
    }
    for (size_t i = 0; i < left_.size(); ++i) {
        const Pair t = left_[i];
        Send(scene, *t.a, [&](Behaviour& b) { b.OnTriggerLeft(*t.b); });
        Send(scene, *t.b, [&](Behaviour& b) { b.OnTriggerLeft(*t.a); });
    }
}

void ContactEvents::Forget(const Collider* c) {
    auto drop = [c](std::vector<Pair>& list) {
        std::erase_if(list, [c](const Pair& t) { return t.a == c || t.b == c; });
    };
    drop(touching_.contacts);
    drop(touching_.triggers);
}

}  // namespace carpark
