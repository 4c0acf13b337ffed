#pragma once
// Scene glue: keeps its object at the player's car (the object tagged "Player"), found as soon
// as it is spawned. Its frame hook runs before those of the behaviours added after it on the same
// object, so they see the car's position of this frame.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class KeepToPlayer : public Behaviour {
protected:
    void OnFrame() override;

private:
    Ref<SceneObject> car_;
};

}  // namespace carpark
