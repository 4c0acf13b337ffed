#pragma once
// Binds the metallic and smoothness sliders to the paint of the car on show.
#include "platform/core/behaviour.h"
#include "platform/render/material.h"
#include "platform/ui/slider.h"

namespace carpark {

class MetallicControl : public Behaviour {
public:
    void UpdateMetallic();
    void UpdateSmoothness();
    // Binds to the paint of the car now on show (the scene calls it when the car changes).
    void UpdateCurrentCar() { LoadCarMaterial(); }

    Material* material() const { return carMaterial.get(); }

protected:
    void OnStarted() override;

private:
    void LoadCarMaterial();

    Ref<Slider> metallicSlider;
    Ref<Slider> smoothnessSlider;
    MaterialRef carMaterial;
};

}  // namespace carpark
