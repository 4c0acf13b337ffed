/*
 * Each frame matches the badge to the wanted flag, then colours the face from a timer that is
 * reset while the flag is off.
 */
#include "police/wanted_indicator.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "police/player_wanted_alert.h"

namespace carpark {

void WantedIndicator::OnFrame() {
    bool wanted = PlayerWantedAlert::isPlayerWanted;
    if (SceneObject* b = badge.get(); b && b->activeSelf() != wanted) b->SetActive(wanted);
    if (!wanted) {
        blinkTimer_ = 0;  // the next chase starts on the first colour
        return;
    }
    Image* image = face.get();
    if (!image) return;
    // At a rate of 0.3, a timer of 0.4 gives floor(1.33) = 1, odd, so the second colour; a rate of
    // zero or less skips the division.
    bool first = blinkRate <= 0 || static_cast<long long>(std::floor(blinkTimer_ / blinkRate)) % 2 == 0;
    image->color = first ? firstColor : secondColor;
    blinkTimer_ += engine().time.deltaTime;
    if (blinkRate > 0) blinkTimer_ = std::fmod(blinkTimer_, 2 * blinkRate);  // one blink cycle: stays exact
}

}  // namespace carpark
