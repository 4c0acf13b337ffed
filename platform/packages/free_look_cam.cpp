/*
 * Orbits the camera round the follow target by yaw and clamped tilt, then eases its rotation
 * towards the look target. The position is set first, because the viewing direction is measured
 * from the new place.
 */
#include "platform/packages/free_look_cam.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/math/scalar.h"

namespace carpark {

FreeLookCam* FreeLookCam::FindFirst(const Engine& engine) { return engine.FindFirst<FreeLookCam>(); }

void FreeLookCam::OnLateFrame() {
    if (!followTarget && autoTargetPlayer) followTarget = engine().FindWithTag("Player");
    Transform& t = transform();
    const float dt = engine().time.deltaTime;
    if (followTarget) {
        const Input& input = engine().input;
        yaw_ += input.GetAxis("Mouse X") * turnSpeed * dt;
        tilt_ = std::clamp(tilt_ - input.GetAxis("Mouse Y") * turnSpeed * dt, tiltMin, tiltMax);
        Vector3 pivot = followTarget->transform().Position() + Vector3{0, height, 0};
        t.SetPosition(pivot - orbit_({tilt_, yaw_, 0}) * Vector3::Forward() * distance);
    }
    SceneObject* look = lookAt_ ? lookAt_.get() : followTarget.get();
    if (!look) return;
    Vector3 towards = look->transform().Position() - t.Position();
    // Closer than 0.0001 units there is no usable direction to look in, so the rotation stays as
    // it is.
    if (SqrMagnitude(towards) < 1e-8f) return;
    t.SetRotation(Slerp(t.Rotation(), Quaternion::LookRotation(towards), SmoothingFactor(lookSharpness, dt)));
}

}  // namespace carpark
