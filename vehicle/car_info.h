#pragma once
// A car's display name.
#include <string>

#include "platform/core/behaviour.h"

namespace carpark {

class CarInfo : public Behaviour {
public:
    std::string carName;
};

}  // namespace carpark
