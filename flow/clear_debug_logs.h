#pragma once
// Kept for the scenes that carry it: its periodic clearing does nothing.
#include "platform/core/engine.h"

namespace carpark {

class ClearDebugLogs : public Behaviour {
public:
    float clearInterval = 20;

    void ClearLogs() {}

    void OnStarted() override { InvokeRepeating(&ClearDebugLogs::ClearLogs, clearInterval, clearInterval); }
};

}  // namespace carpark
