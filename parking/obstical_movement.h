#pragma once
// Moves its object round a closed loop of waypoints, one eased leg at a time, forwards or
// backwards. The R key (a development hotkey) reverses every moving obstacle.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/easing_curve.h"

namespace carpark {

class ObsticalMovement : public Behaviour {
public:
    std::vector<Ref<SceneObject>> waypoints;  // the loop; at least two
    float moveDuration = 2;                   // seconds a leg takes; 0 or less completes it at once
    EasingCurve smoothCurve = EasingCurve::EaseInOut(0, 0, 1, 1);  // leg time fraction to distance fraction
    bool isReversed = false;

    void ToggleReverse();

    int currentWaypoint() const { return currentWaypointIndex; }
    int nextWaypoint() const { return nextWaypointIndex; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    int currentWaypointIndex = 0;
    int nextWaypointIndex = 1;
    float timer = 0;
};

}  // namespace carpark
