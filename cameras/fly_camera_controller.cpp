/*
 * Flies the camera from on-screen controls that it finds by name at the start. Each frame the left
 * joystick moves it along its own axes, the right one turns it, and two sliders add movement along
 * world axes. Both joysticks are required for any of this, while each slider and the reset button
 * may be absent.
 */
#include "cameras/fly_camera_controller.h"

#include "platform/core/engine.h"
#include "platform/packages/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace carpark {

namespace {

// The object of that name, or none after an error naming the missing control.
SceneObject* FindControl(Engine& engine, const std::string& name, const char* what) {
    SceneObject* found = engine.Find(name);
    if (!found) engine.log.Error(std::string(what) + " '" + name + "' not found in the scene!");
    return found;
}

}  // namespace

void FlyCameraController::OnStarted() {
    FindJoysticks();
    FindSliders();
    FindResetButton();
}

void FlyCameraController::FindJoysticks() {
    // A missing object leaves the pointer unset, which the frame update checks before using the
    // joysticks.
    if (SceneObject* o = FindControl(engine(), leftJoystickName, "Left joystick")) leftJoystick = o->Get<Joystick>();
    if (SceneObject* o = FindControl(engine(), rightJoystickName, "Right joystick")) rightJoystick = o->Get<Joystick>();
}

void FlyCameraController::FindSliders() {
    if (SceneObject* o = FindControl(engine(), verticalSliderName, "Vertical slider"))
        verticalSlider = o->Get<Slider>();
    if (SceneObject* o = FindControl(engine(), horizontalSliderName, "Horizontal slider"))
        horizontalSlider = o->Get<Slider>();
    // The centre means zero speed, so the camera does not drift off before a slider is touched.
    ResetSlidersToCenter();
}

void FlyCameraController::FindResetButton() {
    SceneObject* button = FindControl(engine(), resetButtonName, "Reset button");
    if (!button) return;
    resetButton = button->Get<Button>();
    // An object of the right name but without a button component is passed over without a log
    // line.
    if (!resetButton) return;
    // The listener holds a Ref rather than a bare `this` and tests it on each click, so a click
    // after the controller is gone does nothing.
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
    // One missing joystick stops the sliders' movement as well, and the warning repeats every
    // frame.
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
    // Forward and right are the camera's own directions, so pushing the stick ahead while looking
    // down also loses height. Full deflection on both axes adds the two vectors without
    // normalising them.
    t.SetPosition(t.Position() + (t.Forward() * v + t.Right() * h) * moveSpeed * engine().time.deltaTime);
}

void FlyCameraController::HandleRotation() {
    float v = rightJoystick->Vertical();
    float h = rightJoystick->Horizontal();
    const float dt = engine().time.deltaTime;
    // Inversion flips the sign of the step, not the stored angle, so it can be switched at any
    // time without a jump in the view.
    float pitchStep = v * rotationSpeed * dt * (invertRotationY ? -1.0f : 1.0f);
    float yawStep = h * rotationSpeed * dt * (invertRotationX ? -1.0f : 1.0f);
    Vector3 e = transform().EulerAngles();
    // The steps are added to the current angles and the roll is passed through as read. Pitch has
    // no limit here.
    transform().SetRotation(Quaternion::Euler(e.x - pitchStep, e.y + yawStep, e.z));
}

void FlyCameraController::HandleSliderMovement() {
    Transform& t = transform();
    const float dt = engine().time.deltaTime;
    if (verticalSlider) {
        // Maps the slider's 0 to 1 onto -1 to 1: 0.5 gives 0, and 0.75 gives 0.5, half of the full
        // speed.
        float s = (verticalSlider->value() - 0.5f) * 2;
        t.SetPosition(t.Position() + Vector3::Up() * s * sliderMoveSpeed * dt);
    }
    if (horizontalSlider) {
        float s = (horizontalSlider->value() - 0.5f) * 2;
        // This is the world's right, not the camera's, so the direction stays the same however the
        // camera is turned.
        t.SetPosition(t.Position() + Vector3::Right() * s * sliderMoveSpeed * dt);
    }
}

}  // namespace carpark
