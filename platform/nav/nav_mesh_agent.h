#pragma once
// Something that finds its way over the scene's navigation mesh, from its object's position.
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace carpark {

struct NavMeshPath;

class NavMeshAgent : public Component {
public:
    // How far off the mesh, on each axis, this object and its targets may be and still be routed
    // from and to: the mesh keeps the bake's agent radius clear of what blocks.
    Vector3 reach{1, 1, 1};

    // The route from here to `targetPosition` into `path`. False, with no corners, when this or
    // the target is off the mesh or the target cannot be reached.
    bool CalculatePath(Vector3 targetPosition, NavMeshPath& path) const;
};

}  // namespace carpark
