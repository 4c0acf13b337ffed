#pragma once
// Scene glue: hands the lamps of the player's car to the light controller on the same object and
// then switches the controller on, so that it binds its button with the lamps in place. Start it
// after the car has been spawned.
#include "platform/core/behaviour.h"

namespace carpark {

class PlayerCarLamps : public Behaviour {
protected:
    void OnStarted() override;
};

}  // namespace carpark
