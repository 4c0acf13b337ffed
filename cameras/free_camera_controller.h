#pragma once
// A free-roaming camera: a floating joystick turns the view, the "Horizontal" and "Vertical" axes
// move it where it looks, and a line test against chosen layers keeps it out of obstacles. It can
// be locked onto a target, which it then turns to face smoothly instead of following the joystick.
// While it is the main camera the axes move it only, not the player's car.
#include <cstdint>

#include "platform/core/ref.h"
#include "platform/math/vector.h"
#include "platform/packages/driver_input_camera.h"

namespace carpark {

class Joystick;

class FreeCameraController : public DriverInputCamera {
public:
    float sensitivity = 5;   // degrees per frame at full deflection; also the lock-on turn rate
    float moveSpeed = 5;     // world units per second at full axis deflection
    Ref<Joystick> joystick;  // a floating joystick
    Ref<SceneObject> target;
    bool isLockedOnTarget = false;
    float collisionOffset = 0.5f;
    uint32_t collisionLayers = 0;

    float yaw = 0;    // degrees, not wrapped
    float pitch = 0;  // degrees, -80..80
    Vector3 desiredPosition;

    void LockOnTarget(SceneObject* newTarget);
    void UnlockTarget();

protected:
    void OnStarted() override;
    void OnFrame() override;
    // The cursor is this camera's only while it runs: a switch to another camera, or leaving the
    // scene, gives it back to the player, and a switch back takes it again.
    void OnActiveChanged() override;

private:
    void HandleFreeLook();
    void HandleMovement();
    void SmoothLockOnTarget();
    void HandleCollisions();
};

}  // namespace carpark
