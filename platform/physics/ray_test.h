#pragma once
// The closest accepted collider along a ray, against the Bullet objects of a physics scene.
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>
#include <vector>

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

// Short rays close together (a car's wheels): one broadphase query for the box round them all,
// then each ray against the few objects found, by the same rules as CastRay. Planes, boxes and
// bodies of boxes are met in closed form, every other shape by Bullet's own test: a hit on a box
// may lie up to a millimetre beyond where CastRay's (whose cast stops that near) lies. The objects
// found hold until the simulation next changes; the lists are kept, so a query allocates nothing.
class NearbyRays {
public:
    // Everything whose broadphase box touches the box from `min` to `max`, less the colliders of
    // `ignore` (when set) and, unless `triggers`, triggers: what every ray to come leaves out, left
    // out once. A ray that would hit any of them is cast through CastRay instead.
    void Gather(const PhysicsScene& scene, Vector3 min, Vector3 max, const BodyRec* ignore = nullptr,
                bool triggers = true);
    // A ray that lies inside the gathered box.
    bool Cast(const PhysicsScene& scene, const RayTest& ray, RaycastHit& out, const SimObject** ground = nullptr) const;

    // How a gathered object's shape is met, worked out once when it is gathered.
    enum class Form : uint8_t { Plane, Box, Boxes, Other };
    struct Near {
        const btBroadphaseProxy* proxy = nullptr;
        const btCollisionObject* object = nullptr;
        const SimObject* sim = nullptr;
        Form form = Form::Other;
        // A plane's, in the world: the points x with planeNormal.dot(x) == planeOffset.
        btVector3 planeNormal{0, 1, 0};
        btScalar planeOffset = 0;
    };

private:
    std::vector<btBroadphaseProxy*> proxies_;  // in the order Bullet's own ray walk visits them
    std::vector<Near> near_;                   // the ones kept, in that order
    btNodeStack stack_;
    const BodyRec* ignore_ = nullptr;
    bool triggers_ = true;
};

}  // namespace carpark
