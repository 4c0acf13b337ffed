#include "police/player_wanted_toggle.h"

#include "platform/core/engine.h"
#include "police/player_wanted_alert.h"

namespace carpark {

void PlayerWantedToggle::OnFrame() {
    if (!engine().input.GetKeyDown(toggleKey)) return;
    bool& wanted = PlayerWantedAlert::isPlayerWanted;
    wanted = !wanted;
    engine().log.Info(wanted ? "🚨 Player is now WANTED! Police and Helicopter will chase."
                             : "✅ Player is now SAFE! Police and Helicopter stand down.");
}

}  // namespace carpark
