#pragma once
// One button that switches the car package's handling preset between simulation and drift, and
// labels itself with what the next press does.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class Button;
class TextLabel;

class DriftModeButton : public Behaviour {
public:
    Ref<Button> toggleButton;
    Ref<TextLabel> buttonLabel;

    void ToggleDriftMode();
    bool isDriftMode() const { return isDriftMode_; }

protected:
    void OnStarted() override;

private:
    void UpdateButtonLabel();
    bool isDriftMode_ = false;
};

}  // namespace carpark
