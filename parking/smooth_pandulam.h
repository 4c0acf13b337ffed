#pragma once
// Swings its object to and fro about one of its own axes, like a pendulum, in step with the
// scaled game clock.
#include "platform/core/behaviour.h"
#include "platform/math/quaternion.h"

namespace carpark {

class SmoothPandulam : public Behaviour {
public:
    float angle = 45;               // degrees either side
    float speed = 2;                // radians per second
    Vector3 rotationAxis{0, 0, 1};  // in the object's own starting frame

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    Quaternion startRotation;
};

}  // namespace carpark
