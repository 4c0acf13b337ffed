/*
 * Looks up the player car's DriftToggle once at start and passes the two button calls on to it.
 * When the lookup finds nothing, a warning is logged, it is not repeated, and both calls do
 * nothing.
 */
#include "vehicle/drift_toggle_control.h"

#include "platform/core/engine.h"

namespace carpark {

void DriftToggleControl::OnStarted() {
    SceneObject* player = engine().FindWithTag("Player");
    if (!player) {
        engine().log.Warning("Player with tag 'Player' not found in scene.");
        return;
    }
    driftToggle_ = player->GetInChildren<DriftToggle>();
    if (!driftToggle_) engine().log.Warning("DriftToggle script not found on player or its children.");
}

void DriftToggleControl::EnableDrift() {
    if (DriftToggle* t = driftToggle_.get()) t->ToggleDrift(true);
}

void DriftToggleControl::DisableDrift() {
    if (DriftToggle* t = driftToggle_.get()) t->ToggleDrift(false);
}

}  // namespace carpark
