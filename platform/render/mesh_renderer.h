#pragma once
// A visible shape: a primitive of a size, drawn with a material, posed by its object's transform.
#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/render/material.h"

namespace carpark {

enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Plane };

const char* PrimitiveShapeName(PrimitiveShape shape);  // "Box", "Sphere", ...

class MeshRenderer : public Component {
public:
    // Every shape fills the box of `size` centred on `center`, turned by `rotation`, all in the
    // object's local space (so the object's scale applies on top):
    //   Box      the box itself;
    //   Sphere   the ellipsoid inside it;
    //   Cylinder and Capsule  round across x and z, their axis along y (turn them with `rotation`
    //            for a wheel), the capsule's caps inside the height;
    //   Plane    the x-z face through the centre, facing up (size.y is ignored).
    PrimitiveShape shape = PrimitiveShape::Box;
    Vector3 size{1, 1, 1};
    Vector3 center;
    Quaternion rotation;
    MaterialRef material;  // none draws nothing
};

}  // namespace carpark
