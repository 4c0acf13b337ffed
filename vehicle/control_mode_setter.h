#pragma once
// Switches the car-controller package to its touch controls when the scene is created, on every
// platform: the game is played on phones and tablets.
#include "platform/core/behaviour.h"

namespace carpark {

class ControlModeSetter : public Behaviour {
protected:
    void OnCreated() override;
};

}  // namespace carpark
