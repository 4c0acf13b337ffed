/*
 * Maps each primitive shape to a string literal, which callers must not free.
 */
#include "platform/render/mesh_renderer.h"

namespace carpark {

const char* PrimitiveShapeName(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box: return "Box";
        case PrimitiveShape::Sphere: return "Sphere";
        case PrimitiveShape::Cylinder: return "Cylinder";
        case PrimitiveShape::Capsule: return "Capsule";
        case PrimitiveShape::Plane: return "Plane";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Box";
}

}  // namespace carpark
