#pragma once
// Marks the static colliders of its object as ground the navigation mesh is baked on. Every other
// solid static collider of the scene is carved out of the mesh; colliders of bodies (cars,
// moving obstacles) and triggers are left out of the bake.
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace carpark {

class NavWalkable : public Component {
public:
    // A plane collider is endless; this much of it is baked, centred on `planeCenter` (local).
    Vector2 planeSize{100, 100};
    Vector3 planeCenter;
};

}  // namespace carpark
