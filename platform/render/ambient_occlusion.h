#pragma once
// The screen-space ambient-occlusion effect: sits on a camera's object and darkens creases in
// what that camera draws while enabled.
#include "platform/core/component.h"

namespace carpark {

class AmbientOcclusion : public Component {
public:
    float intensity = 1;
    float radius = 0.3f;  // metres
};

}  // namespace carpark
