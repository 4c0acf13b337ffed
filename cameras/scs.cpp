/*
 * Each frame it copies the player's position and adds a turn scaled by frame time to the rotation.
 */
#include "cameras/scs.h"

#include "platform/core/engine.h"

namespace carpark {

void SCS::OnFrame() {
    if (!Player) return;
    transform().SetPosition(Player->transform().Position());
    transform().SetRotation(transform().Rotation() *
                            Quaternion::AngleAxis(engine().time.deltaTime * CloudsSpeed, Vector3::Up()));
}

}  // namespace carpark
