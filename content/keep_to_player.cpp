#include "content/keep_to_player.h"

#include "platform/core/engine.h"

namespace carpark {

// Repeats the tag lookup while no car is held, then copies position only, not rotation.
void KeepToPlayer::OnFrame() {
    if (!car_) car_ = engine().FindWithTag("Player");
    if (SceneObject* car = car_.get()) transform().SetPosition(car->transform().Position());
}

}  // namespace carpark
