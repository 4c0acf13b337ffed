/*
 * Copies the button's own active flag to the panel each frame, once both are set.
 */
#include "state/buy_panel_follower.h"

namespace carpark {

void BuyPanelFollower::OnFrame() {
    if (buyButton && linkedPanel) linkedPanel->SetActive(buyButton->activeSelf());
}

}  // namespace carpark
