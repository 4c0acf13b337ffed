#pragma once
// The closest accepted collider along a ray, against the Bullet objects of a physics scene.
#include <cstdint>

#include "platform/physics/collision.h"

namespace carpark {

class PhysicsScene;
struct BodyRec;
struct SimObject;

struct RayTest {
    Vector3 origin;
    Vector3 direction;  // unit
    float distance = 0;
    uint32_t layerMask = 0xFFFFFFFF;
    bool hitTriggers = false;
    const BodyRec* ignore = nullptr;  // a body whose colliders are not hit
    int matrixLayer = -1;             // when set, only what this layer collides with
};

// Colliders the ray starts inside are not hit. `ground`, if given, receives the Bullet object hit.
bool CastRay(const PhysicsScene& scene, const RayTest& ray, RaycastHit& out, const SimObject** ground = nullptr);

}  // namespace carpark
