#pragma once
// The closest accepted collider along a ray, against the Bullet objects of a physics scene.
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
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
    // Gather, for a box that moves a little from one step to the next (a car's wheels): objects
    // are looked up in the broadphase for a box grown round it, and those are kept while the box
    // lies inside it and nothing that may be hit comes, goes or moves there. The rays meet the
    // same objects in the same order either way: from the kept ones only when at most one of them
    // can be met at all, which leaves no order to keep; else by Gather.
    void GatherKept(const PhysicsScene& scene, Vector3 min, Vector3 max, const BodyRec* ignore, bool triggers);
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
    // Whether the one object gathered has a box that holds the gathered box with room to spare
    // (the ground plane): then a ray's box test, whose answer is known, is not asked.
    void NoteHoldsAll(const btVector3& min, const btVector3& max);
    // Near entry for `object`, or false for one every ray leaves out.
    bool Wants(const btBroadphaseProxy* proxy, const BodyRec* ignore, bool triggers, Near& near) const;
    // True when the objects kept for the grown box stand for the broadphase as it is now.
    bool KeptHolds(const btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max,
                   const BodyRec* ignore, bool triggers) const;

    // What GatherKept keeps: what passed for the grown box when it was gathered, and the
    // broadphase's counts then. Any change to a proxy lists it in the broadphase's stages of the
    // last two steps, where it is looked for; a proxy made or removed moves the counts on.
    struct Kept {
        std::vector<Near> near;  // in no order that matters
        btVector3 min{0, 0, 0}, max{0, 0, 0};
        const btDbvtBroadphase* broadphase = nullptr;
        const BodyRec* ignore = nullptr;
        bool triggers = true;
        bool valid = false;
        int made = 0;         // proxies ever made (m_gid)
        int leaves = 0;       // in both sets
        int steps = 0;        // the broadphase's pass count (m_pid) when last looked at
        bool served = false;  // since it was gathered
        int misses = 0;       // in a row: steps it did not serve
        int pause = 0;        // steps still to gather afresh without keeping
    } kept_;
    std::vector<btBroadphaseProxy*> proxies_;  // in the order Bullet's own ray walk visits them
    std::vector<Near> near_;                   // the ones kept, in that order
    btNodeStack stack_;
    const BodyRec* ignore_ = nullptr;
    bool triggers_ = true;
    bool holdsAll_ = false;  // see NoteHoldsAll
};

}  // namespace carpark
