#include "vehicle/universal_light_controller.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/set_all_active.h"
#include "platform/math/scalar.h"
#include "platform/render/light.h"
#include "platform/ui/button.h"

namespace carpark {

namespace {
constexpr float kFadeDone = 0.01f;  // intensity within this of the target ends a fade
}  // namespace

void UniversalLightController::OnStarted() {
    if (Button* button = toggleButton.get()) {
        Ref<UniversalLightController> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ToggleLights();
        });
    }
}

void UniversalLightController::ToggleLights() {
    lightsOn_ = !lightsOn_;
    switch (currentMode) {
        case LightMode::Fade: StartSequence(FadeLights(lightsOn_)); break;
        case LightMode::Flicker:
            if (lightsOn_ && !isFlickering_) {
                StartSequence(FlickerLights());
            } else {
                // Lamps stay as they are at this moment.
                StopAllSequences();
                isFlickering_ = false;
            }
            break;
        default: SetAllEnabled(carLights, lightsOn_);
    }
}

Sequence UniversalLightController::FlickerLights() {
    isFlickering_ = true;
    // However the blink ends (it returns, is stopped, or its object is switched off), it is over,
    // so that a later toggle to on can start it again.
    struct EndOfBlink {
        bool& flag;
        ~EndOfBlink() { flag = false; }
    } end{isFlickering_};
    while (true) {
        if (!lightsOn_) co_return;
        for (const auto& light : carLights)
            if (light) light->SetEnabled(!light->enabled());
        co_await WaitSeconds(flickerSpeed);
    }
}

Sequence UniversalLightController::FadeLights(bool turnOn) {
    float target = turnOn ? 1.0f : 0.0f;
    // Fixed for the whole fade: the fade takes a set number of frames.
    float step = fadeSpeed * engine().time.deltaTime;
    while (true) {
        bool done = true;
        for (const auto& light : carLights) {
            if (!light) continue;
            light->intensity = MoveTowards(light->intensity, target, step);
            if (std::fabs(light->intensity - target) > kFadeDone) done = false;
        }
        co_await NextFrame();
        if (done) co_return;
    }
}

}  // namespace carpark
