#pragma once
// Keeps a sky or cloud object centred on the player and spins it slowly about its own vertical axis.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class SCS : public Behaviour {
public:
    Ref<SceneObject> Player;  // the object to stay centred on
    float CloudsSpeed = 0;    // degrees per second

protected:
    void OnFrame() override;
};

}  // namespace carpark
