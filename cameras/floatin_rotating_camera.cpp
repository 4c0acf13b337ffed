/*
 * Rebuilds the position each frame from the one saved at the start plus a sine offset in height,
 * so the bobbing cannot drift and any other move of the object is overwritten. Rotation instead
 * accumulates from frame to frame.
 */
#include "cameras/floatin_rotating_camera.h"

#include <cmath>

#include "platform/core/engine.h"

namespace carpark {

void FloatinRotatingCamera::OnStarted() { startPos = transform().Position(); }

void FloatinRotatingCamera::OnFrame() {
    const double time = engine().time.time;
    const float dt = engine().time.deltaTime;
    Transform& t = transform();
    float bob = floatStrength * static_cast<float>(std::sin(time * floatSpeed));
    t.SetPosition({startPos.x, startPos.y + bob, startPos.z});
    const Input& input = engine().input;
    // Multiplying on the left yaws about the world's up axis; the pitch below, multiplied on the
    // right, turns about the object's own right axis.
    t.SetRotation(Quaternion::AngleAxis(input.GetAxis("Mouse X") * rotationSpeed * dt, Vector3::Up()) * t.Rotation());
    t.SetRotation(t.Rotation() *
                  Quaternion::AngleAxis(-(input.GetAxis("Mouse Y") * rotationSpeed * dt), Vector3::Right()));
}

}  // namespace carpark
