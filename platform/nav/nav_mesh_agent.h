#pragma once
// Something that finds its way over the scene's navigation mesh, from its object's position.
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace carpark {

struct NavMeshPath;

class NavMeshAgent : public Component {
public:
    // The route from here to `targetPosition` into `path`. False, with no corners, when this or
    // the target is off the mesh or the target cannot be reached.
    bool CalculatePath(Vector3 targetPosition, NavMeshPath& path) const;
};

}  // namespace carpark
