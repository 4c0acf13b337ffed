#pragma once
// The photo-mode orbit camera: circles the car by itself while the drag area is not held; while it
// is held, one finger orbits round the car and two fingers pan. Every frame it keeps its distance
// from the car, pulls in where an obstacle stands between car and camera, and looks at the car.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/vector.h"
#include "platform/packages/garage_drag_camera.h"

namespace carpark {

class SceneObject;

class RotateCamera : public Behaviour {
public:
    Ref<SceneObject> target;
    float rotationSpeed = 50;  // degrees a second; also degrees per pixel-second of a drag
    float moveSpeed = 0.1f;    // world units of pan per pixel
    float maxDistance = 10;    // of the obstacle probe, from the target
    uint32_t obstacleMask = 0;

    float currentDistance = 0;
    bool isDragging = false;
    Vector2 lastTouchPosition;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void HandleTouchInput();
    void AutoRotate();
    void HandleCollision();

    Ref<GarageDragCamera> dragCamera_;
    bool ready_ = false;  // started with a target: has its distance
};

}  // namespace carpark
