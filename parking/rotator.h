#pragma once
// Turns its object continuously about its own axes.
#include "platform/core/behaviour.h"
#include "platform/math/vector.h"

namespace carpark {

class Rotator : public Behaviour {
public:
    Vector3 dir;        // turn rate per axis, as a multiple of speed
    float speed = 100;  // degrees per second

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    Transform* target = nullptr;  // the object's own transform
};

}  // namespace carpark
