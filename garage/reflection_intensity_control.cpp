/*
 * Keeps slider, probe, label and saved setting on one intensity. OnStarted loads the value before
 * it starts listening, so loading does not trigger a save from here. Later changes go through
 * UpdateReflectionIntensity, which sets the probe, the store and the label together.
 */
#include "garage/reflection_intensity_control.h"

#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/store/settings_store.h"

namespace carpark {

void ReflectionIntensityControl::OnStarted() {
    Ref<ReflectionIntensityControl> self(this);
    if (Slider* slider = intensitySlider.get()) {
        // The range is set before the value, so that the value is fitted to these bounds and not
        // to earlier ones.
        slider->SetRange(DEFAULT_INTENSITY, kMaxIntensity);
        const float intensity = engine().prefs().GetFloat(PREF_KEY, DEFAULT_INTENSITY);
        slider->SetValue(intensity);
        // The probe and the label show the saved value even where the slider cannot.
        if (reflectionProbe) reflectionProbe->intensity = intensity;
        // A saved 2.5, for instance, lies above kMaxIntensity, yet the label reads "Reflection:
        // 2.50".
        UpdateValueText(intensity);
        slider->onValueChanged.AddListener([self](float value) {
            if (self) self->UpdateReflectionIntensity(value);
        });
    }
    if (resetButton)
        resetButton->onClick.AddListener([self] {
            if (self) self->ResetToDefault();
        });
}

void ReflectionIntensityControl::UpdateReflectionIntensity(float value) {
    if (reflectionProbe) reflectionProbe->intensity = value;
    SettingsStore& prefs = engine().prefs();
    prefs.SetFloat(PREF_KEY, value);
    prefs.Save();
    UpdateValueText(value);
}

void ReflectionIntensityControl::ResetToDefault() {
    if (intensitySlider) intensitySlider->SetValue(DEFAULT_INTENSITY);
    // Called directly as well, so the reset also reaches the probe and the store when there is no
    // slider, or when the slider already stands at the default and has no change to report.
    UpdateReflectionIntensity(DEFAULT_INTENSITY);
}

void ReflectionIntensityControl::UpdateValueText(float value) {
    if (intensityValueText) intensityValueText->text = "Reflection: " + FormatFixed(value, 2);
}

}  // namespace carpark
