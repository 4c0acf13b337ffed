#include "cameras/fly_camera_controller.h"

#include "platform/core/engine.h"
#include "platform/packages/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace carpark {

void FlyCameraController::OnStarted() {
    FindJoysticks();
    FindSliders();
    FindResetButton();
}

void FlyCameraController::FindJoysticks() {
    SceneObject* left = engine().Find(leftJoystickName);
    SceneObject* right = engine().Find(rightJoystickName);
    if (left)
        leftJoystick = left->Get<Joystick>();
    else
        engine().log.Error("Left joystick '" + leftJoystickName + "' not found in the scene!");
    if (right)
        rightJoystick = right->Get<Joystick>();
    else
        engine().log.Error("Right joystick '" + rightJoystickName + "' not found in the scene!");
}

void FlyCameraController::FindSliders() {
    SceneObject* vertical = engine().Find(verticalSliderName);
    SceneObject* horizontal = engine().Find(horizontalSliderName);
    if (vertical)
        verticalSlider = vertical->Get<Slider>();
    else
        engine().log.Error("Vertical slider '" + verticalSliderName + "' not found in the scene!");
    if (horizontal)
        horizontalSlider = horizontal->Get<Slider>();
    else
        engine().log.Error("Horizontal slider '" + horizontalSliderName + "' not found in the scene!");
    ResetSlidersToCenter();
}

void FlyCameraController::FindResetButton() {
    SceneObject* button = engine().Find(resetButtonName);
    if (!button) {
        engine().log.Error("Reset button '" + resetButtonName + "' not found in the scene!");
        return;
    }
    resetButton = button->Get<Button>();
    if (!resetButton) return;
    Ref<FlyCameraController> self(this);
    resetButton->onClick.AddListener([self] {
        if (self) self->ResetSlidersToCenter();
    });
}

void FlyCameraController::ResetSlidersToCenter() {
    if (verticalSlider) verticalSlider->SetValue(0.5f);
    if (horizontalSlider) horizontalSlider->SetValue(0.5f);
    engine().log.Info("Sliders have been reset to the center.");
}

void FlyCameraController::OnFrame() {
    if (!leftJoystick || !rightJoystick) {
        engine().log.Warning("Joysticks not found. Check names or hierarchy.");
        return;
    }
    HandleMovement();
    HandleRotation();
    HandleSliderMovement();
}

void FlyCameraController::HandleMovement() {
    float h = leftJoystick->Horizontal();
    float v = leftJoystick->Vertical();
    if (invertMoveY) v = -v;
    if (invertMoveX) h = -h;
    Transform& t = transform();
    t.SetPosition(t.Position() + (t.Forward() * v + t.Right() * h) * moveSpeed * engine().time.deltaTime);
}

void FlyCameraController::HandleRotation() {
    float v = rightJoystick->Vertical();
    float h = rightJoystick->Horizontal();
    const float dt = engine().time.deltaTime;
    float pitchStep = v * rotationSpeed * dt * (invertRotationY ? -1.0f : 1.0f);
    float yawStep = h * rotationSpeed * dt * (invertRotationX ? -1.0f : 1.0f);
    Vector3 e = transform().EulerAngles();
    transform().SetRotation(Quaternion::Euler(e.x - pitchStep, e.y + yawStep, e.z));
}

void FlyCameraController::HandleSliderMovement() {
    Transform& t = transform();
    const float dt = engine().time.deltaTime;
    if (verticalSlider) {
        float s = (verticalSlider->value() - 0.5f) * 2;
        t.SetPosition(t.Position() + Vector3::Up() * s * sliderMoveSpeed * dt);
    }
    if (horizontalSlider) {
        float s = (horizontalSlider->value() - 0.5f) * 2;
        t.SetPosition(t.Position() + Vector3::Right() * s * sliderMoveSpeed * dt);
    }
}

}  // namespace carpark
