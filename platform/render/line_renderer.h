#pragma once
// A line through a list of points, in world space (the guidance line of a course, for instance).
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/material.h"

namespace carpark {

class LineRenderer : public Component {
public:
    std::vector<Vector3> positions;  // the points, in order; fewer than two draw nothing
    float width = 0.2f;              // metres
    Color color = Color::White();
    MaterialRef material;  // optional; the colour alone when none

    int positionCount() const { return static_cast<int>(positions.size()); }
};

}  // namespace carpark
