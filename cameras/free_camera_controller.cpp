/*
 * Each frame settles the view first and the position second: free look turns the object, the
 * movement step only works out where it wants to be, and the collision step is what moves it. The
 * movement uses the rotation of that moment, so with free look the camera travels along the view
 * just set. While locked, the turn towards the target comes after the movement and shapes the next
 * frame's direction.
 */
#include "cameras/free_camera_controller.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/packages/joystick.h"
#include "platform/physics/physics_world.h"

namespace carpark {

void FreeCameraController::LockOnTarget(SceneObject* newTarget) {
    target = newTarget;
    isLockedOnTarget = true;
}

void FreeCameraController::UnlockTarget() { isLockedOnTarget = false; }

void FreeCameraController::OnStarted() {
    engine().input.cursorLock = CursorLockMode::Locked;
    engine().input.cursorVisible = false;
    if (!joystick) engine().log.Warning("FreeCameraController has no joystick; the view turns only by lock-on.");
}

void FreeCameraController::OnActiveChanged() {
    if (!HasStarted()) return;  // the first lock comes with the start
    bool running = isActiveAndEnabled();
    engine().input.cursorLock = running ? CursorLockMode::Locked : CursorLockMode::None;
    engine().input.cursorVisible = !running;
}

void FreeCameraController::OnFrame() {
    // A lock without a target holds the view still: free look is off and there is nothing to turn
    // to.
    if (!isLockedOnTarget) HandleFreeLook();
    HandleMovement();
    if (isLockedOnTarget && target) SmoothLockOnTarget();
    HandleCollisions();
}

void FreeCameraController::HandleFreeLook() {
    Vector2 stick = joystick ? joystick->Direction() : Vector2{};
    yaw += stick.x * sensitivity;
    // Stopping short of straight up or down keeps the view from tipping over: at pitch -78, a full
    // push up with sensitivity 5 gives -83, held at -80.
    pitch = std::clamp(pitch - stick.y * sensitivity, -80.0f, 80.0f);
    transform().SetRotation(Quaternion::Euler(pitch, yaw, 0));
}

void FreeCameraController::HandleMovement() {
    const Input& input = engine().input;
    float h = input.GetAxis("Horizontal");
    float v = input.GetAxis("Vertical");
    Vector3 direction = transform().TransformDirection({h, 0, v});
    desiredPosition = transform().Position() + direction * moveSpeed * engine().time.deltaTime;
}

void FreeCameraController::SmoothLockOnTarget() {
    Vector3 towards = target->transform().Position() - transform().Position();
    if (SqrMagnitude(towards) < 1e-12f) return;  // on the target: no direction to face
    Quaternion aim = Quaternion::LookRotation(towards);
    // Turns by a share of the angle that is left, so the turn slows as it nears the target: 0.02 s
    // at sensitivity 5 covers a tenth of it.
    transform().SetRotation(Slerp(transform().Rotation(), aim, engine().time.deltaTime * sensitivity));
}

void FreeCameraController::HandleCollisions() {
    Vector3 from = transform().Position();
    RaycastHit hit;
    // Tests the whole step, not just its end, so a long frame cannot carry the camera through a
    // thin wall.
    if (engine().System<PhysicsWorld>().Linecast(from, desiredPosition, &hit, collisionLayers))
        transform().SetPosition(hit.point - transform().Forward() * collisionOffset);
    else
        transform().SetPosition(desiredPosition);
}

}  // namespace carpark
