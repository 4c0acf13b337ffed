#pragma once
#include "platform/core/engine.h"

namespace carpark {

// Kept for the scenes that carry it; it has no effect.
class OpenLink : public Behaviour {
public:
    void OnStarted() override {}
    void OnFrame() override {}
};

}  // namespace carpark
