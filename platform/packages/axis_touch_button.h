#pragma once
// The car package's on-screen driving controls: a pedal or a steering button that, while a finger
// holds it, adds its value to a named axis (the gas gives "Vertical" 1, the brake -1, the
// steering buttons "Horizontal" -1 and 1), so that the car reads it as it reads the keys.
//
// A finger holds the button when it begins on it, the button being the widget that the finger
// reaches (a panel over it takes the finger instead), and keeps it, wherever it moves, until it
// ends or is cancelled; each finger holds its own button, so gas and steering work at once. A
// button that is hidden, disabled or destroyed lets its finger go and takes it no more. The
// buttons are brought up to date right after each frame's input arrives, before any hook runs,
// so that a press reaches the car's physics step of the same frame.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

namespace carpark {

class Image;

class AxisTouchButton : public Behaviour {
public:
    std::string axisName = "Vertical";
    float axisValue = 1;
    // Optional: the button's face, shown in pressedColor while held and in its own colour otherwise.
    Ref<Image> face;
    Color pressedColor{1, 1, 1, 1};

    bool held() const { return finger_ >= 0; }
    int finger() const { return finger_; }

protected:
    void OnCreated() override;

private:
    friend class AxisTouchButtons;
    void Hold(int finger);
    void Release();

    int finger_ = -1;  // the finger that holds the button, or -1
    Color faceColor_;  // the face's own colour, while held
};

}  // namespace carpark
