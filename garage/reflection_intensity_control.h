#pragma once
// Binds a slider and a reset button to the garage reflection probe's intensity, and saves it.
#include "platform/core/behaviour.h"
#include "platform/render/reflection_probe.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "state/saved_keys.h"

namespace carpark {

class ReflectionIntensityControl : public Behaviour {
public:
    Ref<ReflectionProbe> reflectionProbe;  // each of the four is optional
    Ref<Slider> intensitySlider;
    Ref<TextLabel> intensityValueText;
    Ref<Button> resetButton;

    static constexpr const char* PREF_KEY = kReflectionIntensity;
    static constexpr float DEFAULT_INTENSITY = kReflectionIntensityAbsent;
    static constexpr float kMaxIntensity = 2.0f;

protected:
    void OnStarted() override;

private:
    void UpdateReflectionIntensity(float value);
    void ResetToDefault();
    void UpdateValueText(float value);
};

}  // namespace carpark
