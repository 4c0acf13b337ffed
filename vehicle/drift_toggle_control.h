#pragma once
// Driving-interface buttons for the player car's drift set-up: found by the tag "Player" when the
// control starts.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "vehicle/drift_toggle.h"

namespace carpark {

class DriftToggleControl : public Behaviour {
public:
    void EnableDrift();
    void DisableDrift();
    DriftToggle* driftToggle() const { return driftToggle_.get(); }

protected:
    void OnStarted() override;

private:
    Ref<DriftToggle> driftToggle_;
};

}  // namespace carpark
