/*
 * A key press reaches the flag through Toggle and then SetWanted, which both writes and logs it.
 */
#include "police/player_wanted_toggle.h"

#include "platform/core/engine.h"
#include "police/player_wanted_alert.h"

namespace carpark {

void PlayerWantedToggle::OnFrame() {
    if (engine().input.GetKeyDown(toggleKey)) Toggle();
}

void PlayerWantedToggle::Toggle() { SetWanted(engine(), !PlayerWantedAlert::isPlayerWanted); }

void PlayerWantedToggle::SetWanted(Engine& engine, bool wanted) {
    // Setting the value it already has ends here, so repeated calls add no log lines.
    if (PlayerWantedAlert::isPlayerWanted == wanted) return;
    PlayerWantedAlert::isPlayerWanted = wanted;
    engine.log.Info(wanted ? "🚨 Player is now WANTED! Police and Helicopter will chase."
                           : "✅ Player is now SAFE! Police and Helicopter stand down.");
}

}  // namespace carpark
