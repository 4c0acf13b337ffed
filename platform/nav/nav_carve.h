#pragma once
// Room carved out of the navigation mesh though nothing static stands there: the space a moving
// obstacle sweeps, so that routes keep clear of it (and the agent's radius with it) at any time.
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace carpark {

class NavCarve : public Component {
public:
    // An upright prism in the object's local space: a convex outline in the x-z plane (x, z per
    // corner, in either turning order) from height `bottom` up to `top`.
    struct Area {
        std::vector<Vector2> outline;
        float bottom = 0;
        float top = 0;
    };
    std::vector<Area> areas;
};

}  // namespace carpark
