#pragma once
// Scene glue: switches objects and behaviours on a moment after the scene starts, so that what
// looks for the player's car when it starts (pursuers, the speedometer, the drift buttons) starts
// after the car has been spawned.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class SceneObject;

class DelayedActivation : public Behaviour {
public:
    float delay = 0.5f;                      // seconds of scaled time
    std::vector<Ref<SceneObject>> objects;   // activated
    std::vector<Ref<Behaviour>> behaviours;  // enabled

protected:
    void OnStarted() override;

private:
    Sequence ActivateAfterDelay();
};

}  // namespace carpark
