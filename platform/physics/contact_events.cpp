#include "platform/physics/contact_events.h"

#include <algorithm>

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

bool KeyLess(const auto& x, const auto& y) { return x.key < y.key; }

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
    began_.reserve(kRoom);
    entered_.reserve(kRoom);
    left_.reserve(kRoom);
}

bool ContactEvents::Has(const std::vector<Contact>& sorted, const PairKey& key) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const Contact& c, const PairKey& k) { return c.key < k; });
    return it != sorted.end() && it->key == key;
}

void ContactEvents::Collect(PhysicsScene& scene) {
    // Pairs that rest on both sides touch as they did and stay; the others move to woke_, in
    // order, to be looked at again.
    auto keepResting = [&](std::vector<Contact>& list, std::vector<Contact>& woke) {
        woke.clear();
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const Contact& t = list[i];
            const SimObject* s0 = RestingSim(*t.ra);
            const SimObject* s1 = s0 ? RestingSim(*t.rb) : nullptr;
            if (s1 && scene.Allowed(*s0, *s1)) {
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
    btCollisionDispatcher& dispatcher = scene.dispatcher();
    int n = dispatcher.getNumManifolds();
    uint32_t order = 0;
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        SimObject* s0 = SimObject::Of(m->getBody0());
        SimObject* s1 = SimObject::Of(m->getBody1());
        if (!s0 || !s1 || (Resting(*s0) && Resting(*s1)) || !scene.Allowed(*s0, *s1)) continue;
        bool trigger = s0->trigger || s1->trigger;
        // A pair that does not rest now was not kept: it touched before if it woke.
        const auto& before = trigger ? woke_.triggers : woke_.contacts;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRec* r0 = s0->PartAt(p.m_index0);
            ColliderRec* r1 = s1->PartAt(p.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            bool first0 = r0->id < r1->id;
            Point point;
            Contact& t = point.contact;
            t.key = first0 ? PairKey{r0->id, r1->id} : PairKey{r1->id, r0->id};
            if (p.getDistance() > kBeginDistance && !Has(before, t.key)) continue;
            t.ra = first0 ? r0 : r1;
            t.rb = first0 ? r1 : r0;
            t.a = t.ra->collider;
            t.b = t.rb->collider;
            t.impulse = p.getAppliedImpulse();
            t.depth = p.getDistance();
            t.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            // Bullet's normal points from body1 to body0.
            t.normalTowardA = first0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            point.order = order++;
            point.trigger = trigger;
            points_.push_back(point);
        }
    }
    // The points of a pair, in Bullet's order, make one contact: the impulses summed, the deepest
    // point (the first of equals) as its place.
    std::sort(points_.begin(), points_.end(), [](const Point& x, const Point& y) {
        return x.contact.key != y.contact.key ? x.contact.key < y.contact.key : x.order < y.order;
    });
    fresh_.contacts.clear();
    fresh_.triggers.clear();
    for (size_t i = 0; i < points_.size();) {
        const Point& first = points_[i];
        Contact t = first.contact;
        for (++i; i < points_.size() && points_[i].contact.key == t.key; ++i) {
            const Contact& p = points_[i].contact;
            t.impulse += p.impulse;
            if (p.depth < t.depth) {
                t.depth = p.depth;
                t.point = p.point;
                t.normalTowardA = p.normalTowardA;
            }
        }
        (first.trigger ? fresh_.triggers : fresh_.contacts).push_back(t);
    }
    // Began: found now and not touching before; the kept pairs touched before, and a found pair
    // that touched before woke.
    began_.clear();
    entered_.clear();
    left_.clear();
    for (const Contact& t : fresh_.contacts)
        if (!Has(woke_.contacts, t.key)) began_.push_back(t);
    for (const Contact& t : fresh_.triggers)
        if (!Has(woke_.triggers, t.key)) entered_.push_back(t);
    // Left: a woken pair not found again, and only by a real exit: a party that left the
    // simulation leaves silently.
    for (const Contact& t : woke_.triggers) {
        if (Has(fresh_.triggers, t.key)) continue;
        ColliderRec* a = scene.Find(t.a);
        ColliderRec* b = scene.Find(t.b);
        if (a && b && a->placed && b->placed && (a->placedTrigger || b->placedTrigger)) left_.push_back(t);
    }
    // The kept pairs and the found ones are sorted each, and never the same pairs.
    auto join = [](std::vector<Contact>& list, const std::vector<Contact>& found) {
        if (found.empty()) return;
        size_t kept = list.size();
        list.insert(list.end(), found.begin(), found.end());
        std::inplace_merge(list.begin(), list.begin() + static_cast<ptrdiff_t>(kept), list.end(),
                           KeyLess<Contact, Contact>);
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
        Collision forA = describe(*t.a, *t.b, t, true);
        Collision forB = describe(*t.b, *t.a, t, false);
        Send(scene, *t.a, [&](Behaviour& b) { b.OnCollisionEntered(forA); });
        Send(scene, *t.b, [&](Behaviour& b) { b.OnCollisionEntered(forB); });
    }
    for (size_t i = 0; i < entered_.size(); ++i) {
        const Contact t = entered_[i];
        Send(scene, *t.a, [&](Behaviour& b) { b.OnTriggerEntered(*t.b); });
        Send(scene, *t.b, [&](Behaviour& b) { b.OnTriggerEntered(*t.a); });
    }
    for (size_t i = 0; i < left_.size(); ++i) {
        const Contact t = left_[i];
        Send(scene, *t.a, [&](Behaviour& b) { b.OnTriggerLeft(*t.b); });
        Send(scene, *t.b, [&](Behaviour& b) { b.OnTriggerLeft(*t.a); });
    }
}

void ContactEvents::Forget(const Collider* c) {
    auto drop = [c](std::vector<Contact>& list) {
        std::erase_if(list, [c](const Contact& t) { return t.a == c || t.b == c; });
    };
    drop(touching_.contacts);
    drop(touching_.triggers);
}

}  // namespace carpark
