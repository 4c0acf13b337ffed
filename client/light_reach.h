#pragma once
// Whether a lamp's light can fall anywhere on a mesh. Every mesh lies in the unit cube its model
// matrix places, so a lamp whose range or cone misses that box adds nothing to any of the mesh's
// pixels and needs no place in its light list. A big wall or floor is far from round, so its box
// says no where a sphere around it would not. The answer is never no where some point of the box
// is lit; it may be yes where none is.
#include "client/mat4.h"

namespace carpark::client {

struct Lamp {
    Vector3 position;
    Vector3 direction;    // a spot's axis, of unit length
    float range;          // metres: nothing is lit at this distance or beyond
    float spotHalfAngle;  // radians from the axis to the cone's edge; 0 for a point light
};

bool LampReachesBox(const Lamp& lamp, const Mat4& model);

// The radius of the smallest sphere about the box's centre that holds it: half its longest
// diagonal (under a parent's non-uniform scale a turned box is skewed, and its diagonals differ).
float BoxRadius(const Mat4& model);

}  // namespace carpark::client
