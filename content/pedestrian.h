#pragma once
// Scene glue: a figure that walks back and forth between two points on the ground.
#include "platform/core/behaviour.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace carpark {

class Pedestrian : public Behaviour {
public:
    Vector3 from, to;    // world positions
    float speed = 1.3f;  // metres per second

protected:
    void OnFrame() override;

private:
    bool returning_ = false;
    LookRotationCache facing_;  // the same every frame along a straight leg
};

}  // namespace carpark
