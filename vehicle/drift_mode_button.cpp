/*
 * Flips a local flag on each toggle, applies the matching preset to the car package and refreshes
 * the label. The flag starts as false and is not read from the package; starting up sets the label
 * but applies no preset.
 */
#include "vehicle/drift_mode_button.h"

#include "platform/core/engine.h"
#include "platform/packages/car_package.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace carpark {

void DriftModeButton::OnStarted() {
    if (Button* button = toggleButton.get()) {
        // The listener holds a Ref and tests it, so a press after this component is gone does
        // nothing.
        Ref<DriftModeButton> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ToggleDriftMode();
        });
    }
    UpdateButtonLabel();
}

void DriftModeButton::ToggleDriftMode() {
    bool wasDrift = isDriftMode_;
    isDriftMode_ = !isDriftMode_;
    CarPackage& cars = engine().System<CarPackage>();
    if (wasDrift) {
        cars.SetBehaviourPreset(kSimulationPreset);
        engine().log.Info("Simulation Mode Activated");
    } else {
        cars.SetBehaviourPreset(kDriftPreset);
        engine().log.Info("Drift Mode Activated");
    }
    UpdateButtonLabel();
}

void DriftModeButton::UpdateButtonLabel() {
    if (TextLabel* label = buttonLabel.get()) label->text = isDriftMode_ ? "offDrift" : "onDrift";
}

}  // namespace carpark
