#pragma once
// The development hotkey of a driving scene that flips the wanted flag.
#include "platform/core/behaviour.h"
#include "platform/core/input.h"

namespace carpark {

class PlayerWantedToggle : public Behaviour {
public:
    Key toggleKey = Key::P;

protected:
    void OnFrame() override;
};

}  // namespace carpark
