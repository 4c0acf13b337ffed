/*
 * Looks the player up once, at the start, and then steps towards its current position each frame.
 * Without a player at the start, the object stays where it is.
 */
#include "cameras/auto_follow_player.h"

#include "platform/core/engine.h"

namespace carpark {

void AutoFollowPlayer::OnStarted() {
    playerTransform = engine().FindWithTag("Player");
    if (!playerTransform) engine().log.Warning("No player found with the 'Player' tag.");
}

void AutoFollowPlayer::OnFrame() {
    if (!playerTransform) return;
    Vector3 player = playerTransform->transform().Position();
    Vector3 at = transform().Position();
    if (Distance(at, player) <= stoppingDistance) return;
    // The step is speed times frame time: 3 units per second over 1/60 s moves 0.05 units.
    transform().SetPosition(MoveTowards(at, player, followSpeed * engine().time.deltaTime));
}

}  // namespace carpark
