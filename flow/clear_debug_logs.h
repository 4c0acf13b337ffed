#pragma once
// A behaviour with no effect: it clears nothing, every `clearInterval` seconds of scaled time.
// No scene of ours places it yet.
#include "platform/core/engine.h"

namespace carpark {

class ClearDebugLogs : public Behaviour {
public:
    float clearInterval = 20;

    void ClearLogs() {}

    void OnStarted() override { InvokeRepeating(&ClearDebugLogs::ClearLogs, clearInterval, clearInterval); }
};

}  // namespace carpark
