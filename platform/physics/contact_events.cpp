#include "platform/physics/contact_events.h"

#include <vector>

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

}  // namespace

void ContactEvents::Collect(PhysicsScene& scene, std::map<PairKey, Contact>& contactsNow,
                            std::map<PairKey, Contact>& triggersNow) const {
    btCollisionDispatcher& dispatcher = scene.dispatcher();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        SimObject* s0 = SimObject::Of(m->getBody0());
        SimObject* s1 = SimObject::Of(m->getBody1());
        if (!s0 || !s1 || !scene.Allowed(*s0, *s1)) continue;
        bool trigger = s0->trigger || s1->trigger;
        auto& before = trigger ? triggers_ : contacts_;
        auto& now = trigger ? triggersNow : contactsNow;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRec* r0 = s0->PartAt(p.m_index0);
            ColliderRec* r1 = s1->PartAt(p.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            Collider* c0 = r0->collider;
            Collider* c1 = r1->collider;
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

void ContactEvents::Deliver(PhysicsScene& scene) {
    std::map<PairKey, Contact> contactsNow, triggersNow;
    Collect(scene, contactsNow, triggersNow);
    std::vector<Contact> began, entered, left;
    for (auto& [key, t] : contactsNow)
        if (!contacts_.count(key)) began.push_back(t);
    for (auto& [key, t] : triggersNow)
        if (!triggers_.count(key)) entered.push_back(t);
    for (auto& [key, t] : triggers_) {
        if (triggersNow.count(key)) continue;
        // Only a real exit counts: a party that left the simulation leaves silently.
        ColliderRec* a = scene.Find(t.a);
        ColliderRec* b = scene.Find(t.b);
        if (a && b && a->placed && b->placed && (a->placedTrigger || b->placedTrigger)) left.push_back(t);
    }
    contacts_ = std::move(contactsNow);
    triggers_ = std::move(triggersNow);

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
    for (const Contact& t : began) {
        Collision forA = describe(*t.a, *t.b, t, true);
        Collision forB = describe(*t.b, *t.a, t, false);
        Send(scene, *t.a, [&](Behaviour& b) { b.OnCollisionEntered(forA); });
        Send(scene, *t.b, [&](Behaviour& b) { b.OnCollisionEntered(forB); });
    }
    for (const Contact& t : entered) {
        Send(scene, *t.a, [&](Behaviour& b) { b.OnTriggerEntered(*t.b); });
        Send(scene, *t.b, [&](Behaviour& b) { b.OnTriggerEntered(*t.a); });
    }
    for (const Contact& t : left) {
        Send(scene, *t.a, [&](Behaviour& b) { b.OnTriggerLeft(*t.b); });
        Send(scene, *t.b, [&](Behaviour& b) { b.OnTriggerLeft(*t.a); });
    }
}

void ContactEvents::Forget(const Collider* c) {
    auto drop = [c](std::map<PairKey, Contact>& m) {
        std::erase_if(m, [c](const auto& kv) { return kv.second.a == c || kv.second.b == c; });
    };
    drop(contacts_);
    drop(triggers_);
}

}  // namespace carpark
