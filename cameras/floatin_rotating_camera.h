#pragma once
// Makes its object bob up and down around its start height and turns it with the pointer axes
// (the menu's showcase camera).
#include "platform/core/behaviour.h"
#include "platform/math/vector.h"

namespace carpark {

class FloatinRotatingCamera : public Behaviour {
public:
    float floatStrength = 0.5f;  // amplitude, world units
    float floatSpeed = 1.5f;     // radians per second
    float rotationSpeed = 100;   // degrees per second per unit of pointer axis

    Vector3 startPos;

protected:
    void OnStarted() override;
    void OnFrame() override;
};

}  // namespace carpark
