#pragma once
// Shows the player car's speed in km/h as a whole number with a unit, in a warning colour from a
// set speed up. The car is looked up once, when the speedometer starts.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

namespace carpark {

class Rigidbody;
class TextLabel;

class SpeedoMeterUI : public Behaviour {
public:
    Ref<TextLabel> speedText;
    std::string playerTag = "Player";
    std::string unit = "km/h";
    int32_t warningSpeed = 60;
    Color normalColor{1, 1, 1, 1};
    Color warningColor{1, 0, 0, 1};

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<Rigidbody> carBody_;
};

}  // namespace carpark
