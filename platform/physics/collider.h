#pragma once
// Colliders: the solid shapes and trigger volumes of the physics world.
//
// A collider on an object with a Rigidbody, or below one in the hierarchy, belongs to the
// nearest such body (several colliders make one compound body); otherwise it is static. Sizes
// are scaled by the object's lossy scale. Changes take effect at the next physics step.
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace carpark {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;  // a volume that reports entries and exits instead of blocking
    Vector3 center;          // in the object's local space

    // The Rigidbody on this object or its nearest parent; none for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnAttached() override;
    void OnDestroyed() override;
};

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;   // end to end, caps included
    int direction = 1;  // axis: 0 x, 1 y, 2 z
};

// An infinite static ground plane through the object's position, facing the object's up. It
// never belongs to a body, even below one.
class PlaneCollider : public Collider {};

}  // namespace carpark
