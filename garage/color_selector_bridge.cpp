/*
 * Colour flows both ways here: UpdateCurrentCar carries the saved colour to the paint and the
 * picker, and the listener carries picker changes back to the paint. Settings are written in
 * ApplySelectedColor alone, so a live preview that is not applied is not stored.
 */
#include "garage/color_selector_bridge.h"

#include "platform/core/engine.h"
#include "state/saved_keys.h"

namespace carpark {

void ColorSelectorBridge::OnStarted() {
    UpdateCurrentCar();
    Ref<ColorSelectorBridge> self(this);
    listener_ = ColorPicker::ColorChanged(engine()).AddListener([self](Color c) {
        if (self) self->OnColorChangedLive(c);
    });
}

void ColorSelectorBridge::OnDestroyed() {
    // The picker system is looked up again because it may already be gone; listener_ is 0 until
    // OnStarted has subscribed.
    if (auto* pickers = engine().FindSystem<ColorPickers>(); pickers && listener_)
        pickers->colorChanged.RemoveListener(listener_);
}

void ColorSelectorBridge::UpdateCurrentCar() {
    SceneObject* car = engine().FindWithTag("Player");
    // With no tagged car the earlier binding stays, whereas a car without a ColorLoader replaces
    // it with null.
    if (!car) return;
    currentCarColorLoader = car->GetInChildren<ColorLoader>();
    ColorLoader* loader = currentCarColorLoader.get();
    Color color;
    if (!loader || !ReadCarColor(engine(), loader->CarID, color)) return;
    if (loader->mat) loader->mat->color = color;
    if (colorPicker) colorPicker->AssignColor(color, true, true, true, true);
}

void ColorSelectorBridge::OnColorChangedLive(Color newColor) {
    if (ColorLoader* loader = currentCarColorLoader.get(); loader && loader->mat) loader->mat->color = newColor;
}

void ColorSelectorBridge::ApplySelectedColor() {
    ColorLoader* loader = currentCarColorLoader.get();
    if (!loader || !colorPicker) return;
    Color color = colorPicker->color();
    if (loader->mat) loader->mat->color = color;
    WriteColor(engine().prefs(), CarColorKey(loader->CarID), color);
}

}  // namespace carpark
