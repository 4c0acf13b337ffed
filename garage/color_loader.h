#pragma once
// On every car: repaints the body with the colour saved for the car when the car starts.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/render/material.h"

namespace carpark {

class ColorLoader : public Behaviour {
public:
    MaterialRef mat;    // the body paint
    std::string CarID;  // the car's index in the vehicle list, in decimal

protected:
    void OnStarted() override;
};

// The colour saved under "CarColor_" + id, when there is one that reads as a colour.
bool ReadCarColor(Engine& engine, const std::string& carId, Color& color);

}  // namespace carpark
