#pragma once
// Connects the colour picker to the car tagged "Player": the paint follows the picker live,
// applying saves the colour for that car.
#include "garage/color_loader.h"
#include "platform/packages/color_picker.h"

namespace carpark {

class ColorSelectorBridge : public ColorSelectTarget {
public:
    Ref<ColorPicker> colorPicker;

    // Binds to the car tagged "Player" and loads its saved colour into its paint and the picker.
    void UpdateCurrentCar();
    // Paints the car with the picker's colour and saves it under the car's colour key.
    void ApplySelectedColor() override;

    ColorLoader* currentCar() const { return currentCarColorLoader.get(); }

protected:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    void OnColorChangedLive(Color newColor);

    Ref<ColorLoader> currentCarColorLoader;
    int listener_ = 0;
};

}  // namespace carpark
