/*
 * Keeps the physics world told about colliders: attaching registers one, destroying unregisters
 * it, and a change of active state or of a stored value marks it as changed. The setters go
 * through one helper, so writing the value already held marks nothing.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace carpark {

namespace {
template <class T>
bool Assign(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

Rigidbody* Collider::attachedRigidbody() const { return object().GetInParent<Rigidbody>(); }

void Collider::Changed() {
    // Without a physics world there is nothing to tell; the new value is still kept in its field.
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->MarkChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (Assign(isTrigger_, trigger)) Changed();
}

void Collider::SetCenter(Vector3 center) {
    if (Assign(center_, center)) Changed();
}

std::array<Vector3, 8> BoxCollider::WorldCorners() const {
    std::array<Vector3, 8> corners;
    Vector3 h = size_ / 2;
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] = transform().TransformPoint(
            center() + Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    return corners;
}

void BoxCollider::SetSize(Vector3 size) {
    if (Assign(size_, size)) Changed();
}

void SphereCollider::SetRadius(float radius) {
    if (Assign(radius_, radius)) Changed();
}

void CapsuleCollider::SetRadius(float radius) {
    if (Assign(radius_, radius)) Changed();
}

void Collider::OnAttached() { engine().System<PhysicsWorld>().Register(*this); }

void Collider::OnDestroyed() {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

void Collider::OnActiveChanged() { Changed(); }

}  // namespace carpark
