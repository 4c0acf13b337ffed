#pragma once
// What contact events and ray tests report.
#include "platform/math/vector.h"

namespace carpark {

class Collider;
class Rigidbody;
class SceneObject;

// A solid contact as seen by one party; every field describes the other party.
struct Collision {
    SceneObject* gameObject = nullptr;  // the object owning its rigid body, else the collider's own object
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other body, none for a static collider
    Vector3 point;                      // world contact point
    Vector3 normal;                     // unit, pointing away from the other party towards this one
    Vector3 relativeVelocity;           // the other's velocity minus this one's at the point, before the impact
    float impulse = 0;                  // total normal impulse of the step, newton-seconds
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};

}  // namespace carpark
