#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace carpark {

Rigidbody* Collider::attachedRigidbody() const { return object().GetInParent<Rigidbody>(); }

void Collider::OnAttached() { engine().System<PhysicsWorld>().Register(*this); }

void Collider::OnDestroyed() {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace carpark
