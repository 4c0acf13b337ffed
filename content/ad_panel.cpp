/*
 * Polls the advertising system each late frame and mirrors its state onto the panel and countdown.
 */
#include "content/ad_panel.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/packages/advertising.h"

namespace carpark {

void AdPanel::OnLateFrame() {
    if (!panel) return;
    const Advertising& ads = engine().System<Advertising>();
    bool showing = ads.showing();
    if (panel->activeSelf() != showing) panel->SetActive(showing);
    if (!showing || !countdownText) {
        // Forgetting the number makes the next countdown write its text afresh.
        shownSeconds_ = -1;
        return;
    }
    // Rounds up: 4.2 seconds left shows as 5.
    int seconds = static_cast<int>(std::ceil(ads.secondsLeft()));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    countdownText->text = "Reward in " + std::to_string(seconds) + " s";
}

}  // namespace carpark
