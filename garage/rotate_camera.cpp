/*
 * Works in two steps a frame: a touch or automatic move comes first, then HandleCollision takes
 * the direction from target to camera, sets the final position along it and aims the camera.
 * OnStarted records the distance used in the second step, so the first step need not preserve it.
 */
#include "garage/rotate_camera.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace carpark {

void RotateCamera::OnStarted() {
    if (!target) {
        engine().log.Error("Target not assigned to RotatingCamera!");
        SetEnabled(false);
        return;
    }
    dragCamera_ = object().Get<GarageDragCamera>();
    // Measured once, from where the camera stands in the scene. A hit in HandleCollision does not
    // change it, so the camera returns to this distance once the ray is clear.
    currentDistance = Distance(transform().Position(), target->transform().Position());
    ready_ = true;
}

void RotateCamera::OnFrame() {
    // Started without a target, it has no distance and stays idle even if given one later.
    if (!ready_ || !target) return;
    // Two flags share a name: the drag camera's chooses between touch and automatic turning, while
    // this class's own marks a one-finger drag that has begun.
    if (dragCamera_ && dragCamera_->isDragging)
        HandleTouchInput();
    else
        AutoRotate();
    HandleCollision();
}

void RotateCamera::HandleTouchInput() {
    const auto& touches = engine().input.Touches();
    const float dt = engine().time.deltaTime;
    const Vector3 center = target->transform().Position();
    Transform& t = transform();
    if (touches.size() == 1) {
        const Touch& touch = touches[0];
        switch (touch.phase) {
            case TouchPhase::Began:
                isDragging = true;
                lastTouchPosition = touch.position;
                break;
            case TouchPhase::Moved:
                // Until a Began has been handled there is no start position to measure the move
                // from.
                if (!isDragging) break;
                // At a speed of 50 and a frame of 0.02 seconds, a 10 pixel move turns the camera
                // 10 * 50 * 0.02 = 10 degrees.
                t.RotateAround(center, Vector3::Up(), (touch.position.x - lastTouchPosition.x) * rotationSpeed * dt);
                // The right axis is read after the turn about the vertical, so the tilt follows
                // the new heading.
                t.RotateAround(center, t.Right(), -((touch.position.y - lastTouchPosition.y) * rotationSpeed * dt));
                lastTouchPosition = touch.position;
                break;
            case TouchPhase::Ended: isDragging = false; break;
            case TouchPhase::Stationary:
            case TouchPhase::Cancelled: break;
        }
    } else if (touches.size() == 2) {
        const Vector2 d0 = touches[0].deltaPosition, d1 = touches[1].deltaPosition;
        // Averages both fingers and reverses the sideways part. Two fingers moving 10 pixels right
        // give h = -10, which at a moveSpeed of 0.1 shifts the camera one unit to its left.
        const float h = -(d0.x + d1.x) * 0.5f, v = (d0.y + d1.y) * 0.5f;
        t.SetPosition(t.Position() + (t.Right() * h + t.Up() * v) * moveSpeed);
    }
}

void RotateCamera::AutoRotate() {
    transform().RotateAround(target->transform().Position(), Vector3::Up(), rotationSpeed * engine().time.deltaTime);
}

void RotateCamera::HandleCollision() {
    const Vector3 center = target->transform().Position();
    const Vector3 direction = Normalized(transform().Position() - center);
    const Vector3 desired = center + direction * currentDistance;
    RaycastHit hit;
    // The ray runs from the car towards where the camera wants to be.
    const bool blocked = engine().System<PhysicsWorld>().Raycast(center, desired - center, maxDistance, &hit,
                                                                 obstacleMask);
    transform().SetPosition(blocked ? hit.point : desired);
    // Aiming comes last, because the position is settled only by the line before.
    transform().LookAt(center, Vector3::Up());
}

}  // namespace carpark
