#include "content/pedestrian.h"

#include "platform/core/engine.h"

namespace carpark {

void Pedestrian::OnFrame() {
    Transform& t = transform();
    Vector3 target = returning_ ? from : to;
    Vector3 next = MoveTowards(t.Position(), target, speed * engine().time.deltaTime);
    Vector3 step = next - t.Position();
    if (SqrMagnitude(step) > 0) t.SetPositionAndRotation(next, Quaternion::LookRotation(step));
    if (next == target) returning_ = !returning_;
}

}  // namespace carpark
