#pragma once
// Moves its object straight towards the player's car at a fixed speed until it is close enough
// (a drone that keeps up with the car). Its orientation is left alone.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class AutoFollowPlayer : public Behaviour {
public:
    float followSpeed = 3;       // world units per second
    float stoppingDistance = 2;  // no movement at this distance or less

    Ref<SceneObject> playerTransform;  // found when started

protected:
    void OnStarted() override;
    void OnFrame() override;
};

}  // namespace carpark
