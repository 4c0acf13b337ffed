#pragma once
// The package camera's showroom behaviour: while enabled, the camera circles the car on show (the
// package's active player vehicle) and looks at it.
#include "platform/core/behaviour.h"

namespace carpark {

class ShowroomOrbit : public Behaviour {
public:
    float distance = 7;
    float height = 2;
    float lookHeight = 0.8f;
    float degreesPerSecond = 12;

    float angle() const { return angle_; }  // degrees about the car, 0 in front of it

protected:
    void OnLateFrame() override;

private:
    float angle_ = 0;
};

}  // namespace carpark
