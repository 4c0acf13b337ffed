/*
 * Finds two sliders by object name and binds them to one paint. LoadCarMaterial picks the material
 * and copies its values to the sliders; after that, slider changes reach the material through the
 * two update methods. carMaterial links the two directions, and while it is empty the updates do
 * nothing.
 */
#include "garage/metallic_control.h"

#include "garage/color_loader.h"
#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/store/settings_store.h"
#include "state/saved_keys.h"

namespace carpark {

namespace {
constexpr char kMetallic[] = "_Metallic";
constexpr char kGlossiness[] = "_Glossiness";

// Null stands both for no object of that name and for an object without a slider, so the caller
// needs one test.
Slider* SliderNamed(Engine& engine, std::string_view name) {
    SceneObject* o = engine.Find(name);
    return o ? o->Get<Slider>() : nullptr;
}
}  // namespace

void MetallicControl::OnStarted() {
    metallicSlider = SliderNamed(engine(), "MetallicSlider");
    smoothnessSlider = SliderNamed(engine(), "SmoothnessSlider");
    if (!metallicSlider || !smoothnessSlider) {
        engine().log.Error("Sliders not found! Make sure they are named 'MetallicSlider' and 'SmoothnessSlider'.");
        return;
    }
    LoadCarMaterial();
    // The listeners use whatever carMaterial holds when they fire, so adding them once also serves
    // cars bound later.
    Ref<MetallicControl> self(this);
    metallicSlider->onValueChanged.AddListener([self](float) {
        if (self) self->UpdateMetallic();
    });
    smoothnessSlider->onValueChanged.AddListener([self](float) {
        if (self) self->UpdateSmoothness();
    });
}

void MetallicControl::LoadCarMaterial() {
    if (!metallicSlider || !smoothnessSlider) return;
    // IDs are compared as text: a saved 2 matches a CarID of "2" but not "02". With nothing saved,
    // the car with "0" is sought.
    const std::string id = std::to_string(engine().prefs().GetInt(kCarID, 0));
    // Cleared first, so that when no car matches, the sliders do not go on changing the previous
    // car's paint.
    carMaterial = nullptr;
    for (SceneObject* car : engine().FindAllWithTag("Player")) {
        ColorLoader* loader = car->GetInChildren<ColorLoader>();
        if (loader && loader->CarID == id) {
            carMaterial = loader->mat;
            break;
        }
    }
    if (!carMaterial) return;
    if (carMaterial->shader != "Standard") {
        engine().log.Error("Active car's material is NOT using Standard Shader!");
        return;
    }
    engine().log.Info("Active Car Material Found: " + carMaterial->name);
    // Showing the material's values must not write them back.
    metallicSlider->SetValueWithoutNotify(carMaterial->GetFloat(kMetallic));
    smoothnessSlider->SetValueWithoutNotify(carMaterial->GetFloat(kGlossiness));
}

// Takes the value from the slider and not from the event, so it can also be called outside a
// slider change.
void MetallicControl::UpdateMetallic() {
    if (!carMaterial || !metallicSlider) return;
    const float value = metallicSlider->value();
    carMaterial->SetFloat(kMetallic, value);
    engine().log.Info("Metallic Updated: " + FormatFloat(value));
}

void MetallicControl::UpdateSmoothness() {
    if (!carMaterial || !smoothnessSlider) return;
    const float value = smoothnessSlider->value();
    carMaterial->SetFloat(kGlossiness, value);
    engine().log.Info("Smoothness Updated: " + FormatFloat(value));
}

}  // namespace carpark
