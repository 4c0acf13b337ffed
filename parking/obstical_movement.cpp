/*
 * Eases its object from one waypoint to the next by a timer that restarts on each leg, with the
 * indices running round the list in either direction.
 */
#include "parking/obstical_movement.h"

#include "platform/core/engine.h"

namespace carpark {

void ObsticalMovement::OnStarted() {
    if (waypoints.size() < 2) {
        engine().log.Error("At least 2 waypoints are needed.");
        SetEnabled(false);
    }
}

void ObsticalMovement::ToggleReverse() { isReversed = !isReversed; }

void ObsticalMovement::OnFrame() {
    const int n = static_cast<int>(waypoints.size());
    if (n < 2) return;  // enabled again from outside without its loop
    timer += engine().time.deltaTime;
    // A leg of no length is over as soon as it begins (no 0 / 0).
    float t = moveDuration > 0 ? Clamp01(timer / moveDuration) : 1.0f;
    float e = Clamp01(smoothCurve.Evaluate(t));
    SceneObject* from = waypoints[static_cast<size_t>(currentWaypointIndex)].get();
    SceneObject* to = waypoints[static_cast<size_t>(nextWaypointIndex)].get();
    // With either end missing the object stays put, but the timer still runs and the loop moves
    // on.
    if (from && to) transform().SetPosition(Lerp(from->transform().Position(), to->transform().Position(), e));
    if (t >= 1) {
        timer = 0;
        currentWaypointIndex = nextWaypointIndex;
        // Adding n keeps the index from going negative: with 4 waypoints, going back from 0 gives
        // (0 + 4 - 1) % 4 = 3. A reversal takes effect here, once the current leg is finished.
        nextWaypointIndex = isReversed ? (nextWaypointIndex + n - 1) % n : (nextWaypointIndex + 1) % n;
    }
    if (engine().input.GetKeyDown(Key::R)) ToggleReverse();
}

}  // namespace carpark
