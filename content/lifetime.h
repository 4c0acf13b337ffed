#pragma once
// Scene glue: removes its object a set time after it starts (a spent projectile).
#include "platform/core/behaviour.h"

namespace carpark {

class Lifetime : public Behaviour {
public:
    float seconds = 3;  // scaled time

protected:
    void OnStarted() override;

private:
    void Expire();
};

}  // namespace carpark
