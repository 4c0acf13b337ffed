#pragma once
// Scrolls the texture of the image on its object sideways at a constant speed, in scaled time.
#include "platform/core/engine.h"
#include "platform/math/vector.h"

namespace carpark {

class Parallax : public Behaviour {
public:
    float speed = 0.5f;  // texture widths per second
    float start = 0;     // texture offset at time 0
    Vector2 offset;      // last applied; y stays 0

protected:
    void OnFrame() override;
};

}  // namespace carpark
