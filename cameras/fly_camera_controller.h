#pragma once
// A fly-through camera for touch screens, driven by four on-screen controls it finds by name when
// it starts: a left joystick that moves it along its own axes, a right one that turns it, and a
// vertical and a horizontal slider that move it along the world's up and right axes while they are
// off centre. A reset button puts both sliders back to the centre. While it is the main camera the
// player's car takes no input.
#include <string>

#include "platform/core/ref.h"
#include "platform/packages/driver_input_camera.h"

namespace carpark {

class Button;
class Joystick;
class Slider;

class FlyCameraController : public DriverInputCamera {
public:
    float moveSpeed = 10;       // world units per second at full deflection of the left joystick
    float rotationSpeed = 100;  // degrees per second at full deflection of the right joystick
    std::string leftJoystickName = "LeftJoystick";
    std::string rightJoystickName = "RightJoystick";
    bool invertRotationX = false;
    bool invertRotationY = false;
    bool invertMoveX = false;
    bool invertMoveY = false;
    std::string verticalSliderName = "VerticalSlider";
    std::string horizontalSliderName = "HorizontalSlider";
    float sliderMoveSpeed = 5;  // world units per second at a slider's end stop
    std::string resetButtonName = "ResetSlidersButton";

    Ref<Joystick> leftJoystick;
    Ref<Joystick> rightJoystick;
    Ref<Slider> verticalSlider;
    Ref<Slider> horizontalSlider;
    Ref<Button> resetButton;

    void ResetSlidersToCenter();

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void FindJoysticks();
    void FindSliders();
    void FindResetButton();
    void HandleMovement();
    void HandleRotation();
    void HandleSliderMovement();
};

}  // namespace carpark
