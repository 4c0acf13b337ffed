#pragma once
// On the menu camera: a garage scene brings its own camera, so there the menu camera goes.
#include "platform/core/behaviour.h"

namespace carpark {

class MenuCamera : public Behaviour {
protected:
    void OnStarted() override;
};

}  // namespace carpark
