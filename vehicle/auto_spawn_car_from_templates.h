#pragma once
// At the spawn point of a driving scene: on the frame after it starts, has the demo manager spawn
// the car saved under "CarID" here, as the player's vehicle.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/packages/demo_manager.h"

namespace carpark {

class AutoSpawnCarFromTemplates : public Behaviour {
public:
    Ref<DemoManager> demoManager;  // the scene's first one when not set

protected:
    void OnStarted() override;

private:
    Sequence DelayedSpawn();
};

}  // namespace carpark
