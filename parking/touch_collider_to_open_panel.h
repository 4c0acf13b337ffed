#pragma once
// Shows a panel while the player's car is inside this object's trigger volume.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class TouchColliderToOpenPanel : public Behaviour {
public:
    Ref<SceneObject> panel;  // optional

protected:
    void OnStarted() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerLeft(Collider& other) override;
};

}  // namespace carpark
