#pragma once
// What shiny surfaces around it reflect, and how strongly.
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace carpark {

class ReflectionProbe : public Component {
public:
    float intensity = 1;
    Vector3 size{10, 10, 10};  // the box it serves, centred on its object
};

}  // namespace carpark
