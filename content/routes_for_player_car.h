#pragma once
// Scene glue: bakes the scene's navigation mesh for the player's car, so that a car on the route
// line clears what it passes. As soon as the car tagged "Player" is there, the agent radius
// becomes half the car's width (across its solid boxes) plus `margin`, and the mesh is baked
// again if that changed it. Put it before the route's own behaviours on their object, so that
// they see the new mesh in the same frame.
#include "platform/core/behaviour.h"

namespace carpark {

class RoutesForPlayerCar : public Behaviour {
public:
    float margin = 0.2f;  // metres kept clear beside the car

    // Half the width of the car's solid boxes across its own x axis, in metres; 0 without any.
    static float HalfWidth(const SceneObject& car);

protected:
    void OnFrame() override;

private:
    bool fitted_ = false;
};

}  // namespace carpark
