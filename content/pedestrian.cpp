/*
 * Walks the figure to one end of its path and back, reversing on arrival.
 */
#include "content/pedestrian.h"

#include "platform/core/engine.h"

namespace carpark {

void Pedestrian::OnFrame() {
    Transform& t = transform();
    Vector3 target = returning_ ? from : to;
    Vector3 here = t.Position();
    Vector3 next = MoveTowards(here, target, speed * engine().time.deltaTime);
    Vector3 step = next - here;
    // A zero step gives no direction to face, so the pose stays.
    if (SqrMagnitude(step) > 0) t.SetPositionAndRotation(next, facing_(step));
    if (next == target) returning_ = !returning_;
}

}  // namespace carpark
