#pragma once
// Colliders: the solid shapes and trigger volumes of the physics world.
//
// A collider on an object with a Rigidbody, or below one in the hierarchy, belongs to the
// nearest such body (several colliders make one compound body); otherwise it is static. Sizes
// are scaled by the object's lossy scale. Changes take effect at the next physics step or ray test.
#include <array>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace carpark {

class Rigidbody;

enum class ColliderShape { None, Box, Sphere, Capsule, Plane };

class Collider : public Component {
public:
    // A volume that reports entries and exits instead of blocking.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // In the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    ColliderShape shape() const { return shape_; }

    // The Rigidbody on this object or its nearest parent; none for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnAttached() override;
    void OnDestroyed() override;
    void OnActiveChanged() override;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    // Tells the physics world to look at this collider again.
    void Changed();

private:
    ColliderShape shape_;
    bool isTrigger_ = false;
    Vector3 center_;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    // The box's eight corners in world space, as its object stands now.
    std::array<Vector3, 8> WorldCorners() const;

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }      // end to end, caps included
    int direction() const { return direction_; }  // axis: 0 x, 1 y, 2 z

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// An infinite static ground plane through the object's position, facing the object's up. It
// never belongs to a body, even below one.
class PlaneCollider : public Collider {
public:
    PlaneCollider() : Collider(ColliderShape::Plane) {}
};

}  // namespace carpark
