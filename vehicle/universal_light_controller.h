#pragma once
// Switches a group of lights (a car's lamps) on and off from a button: at once, blinking, or
// fading their intensity. It keeps only the logical on/off state.
#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class Button;
class Light;

enum class LightMode : int32_t { Static = 0, Flicker = 1, Fade = 2 };

class UniversalLightController : public Behaviour {
public:
    std::vector<Ref<Light>> carLights;
    Ref<Button> toggleButton;
    float flickerSpeed = 0.2f;                  // seconds between blink flips
    float fadeSpeed = 1;                        // intensity per second
    LightMode currentMode = LightMode::Static;  // any other value acts as Static

    void ToggleLights();
    // The style of the next toggle; running blinks and fades go on.
    void SetLightMode(int32_t mode) { currentMode = static_cast<LightMode>(mode); }

    bool lightsOn() const { return lightsOn_; }
    bool isFlickering() const { return isFlickering_; }

protected:
    void OnStarted() override;

private:
    Sequence FlickerLights();
    Sequence FadeLights(bool turnOn);

    bool lightsOn_ = false;
    bool isFlickering_ = false;
};

}  // namespace carpark
