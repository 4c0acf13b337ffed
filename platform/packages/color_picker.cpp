/*
 * Keeps one colour in two forms, color_ as RGBA and hsv_ as hue, saturation and value, and shows
 * both on whichever widget parts are set. The channel sliders and the hex field change color_ and
 * derive hsv_ from it in AssignColor; the hue bar and the picking area change hsv_ and derive
 * color_ in TakeHsv. Both ways pass through Refresh, which sets the widgets without notifying, so
 * a refresh does not come back as input.
 */
#include "platform/packages/color_picker.h"

#include "platform/core/scene_object.h"
#include "platform/math/scalar.h"

namespace carpark {

void ColorSelectTarget::OnCreated() { engine().System<ColorPickers>().AddTarget(*this); }

void ColorPickers::AddTarget(ColorSelectTarget& target) {
    // Dropping dead references on each add keeps the list from growing as targets come and go; the
    // rest keep their order of creation, which FirstTarget relies on.
    std::erase_if(targets_, [](const Ref<ColorSelectTarget>& t) { return !t; });
    targets_.emplace_back(target);
}

ColorSelectTarget* ColorPickers::FirstTarget() {
    for (const auto& t : targets_)
        if (t && !t->destroying() && t->object().activeInHierarchy() && !t->object().destroying()) return t.get();
    return nullptr;
}

void ColorPicker::OnStarted() {
    // The listeners hold a Ref rather than a bare this, so a slider or field that outlives the
    // picker calls nothing.
    Ref<ColorPicker> self(this);
    for (const Ref<Slider>& s : {redSlider, greenSlider, blueSlider, alphaSlider})
        if (s)
            s->onValueChanged.AddListener([self](float) {
                if (self) self->OnChannel();
            });
    if (hueSlider)
        hueSlider->onValueChanged.AddListener([self](float hue) {
            if (self) self->OnHue(hue);
        });
    if (hexField)
        hexField->onEndEdit.AddListener([self](const std::string& text) {
            if (self) self->OnHex(text);
        });
    Refresh(true, true, true, true);
}

void ColorPicker::AssignColor(Color c, bool refreshArea, bool refreshSliders, bool refreshHex, bool refreshHue) {
    color_ = c;
    Hsv hsv = RGBToHSV(c);
    // A grey has no hue of its own, black no saturation either: keep the ones shown.
    if (hsv.s > 0) hsv_.h = hsv.h;
    // From a shown hue of 0.6 and saturation of 0.8, a mid grey keeps the hue and sets saturation
    // 0 and value 0.5, while black keeps both and sets only the value to 0.
    if (hsv.v > 0) hsv_.s = hsv.s;
    hsv_.v = hsv.v;
    Refresh(refreshArea, refreshSliders, refreshHex, refreshHue);
}

void ColorPicker::DragColor(Color c) {
    AssignColor(c, true, true, true, true);
    Notify();
}

void ColorPicker::PickSaturationValue(float saturation, float value) {
    hsv_.s = Clamp01(saturation);
    hsv_.v = Clamp01(value);
    TakeHsv();
}

void ColorPicker::TakeHsv() {
    Color c = HSVToRGB(hsv_.h, hsv_.s, hsv_.v);
    // Hue, saturation and value carry no alpha, so it is taken over from the old colour before
    // that is replaced.
    c.a = color_.a;
    color_ = c;
    // The hue bar is left out because hsv_.h either came from it or did not change.
    Refresh(true, true, true, false);
    Notify();
}

void ColorPicker::ShowAsSelected() {
    if (!comparisonSwatches.empty() && comparisonSwatches[0]) comparisonSwatches[0]->color = color_;
}

void ColorPicker::Select() {
    ShowAsSelected();
    engine().log.Info("Color selected: " + ColorToString(color_));
    if (ColorSelectTarget* target = engine().System<ColorPickers>().FirstTarget()) target->ApplySelectedColor();
}

void ColorPicker::Refresh(bool area, bool sliders, bool hex, bool hue) {
    if (area && pickingArea) pickingArea->color = HSVToRGB(hsv_.h, 1, 1);
    if (area && areaCursor) areaCursor->anchorMin = areaCursor->anchorMax = {hsv_.s, hsv_.v};
    if (sliders) {
        if (redSlider) redSlider->SetValueWithoutNotify(color_.r);
        if (greenSlider) greenSlider->SetValueWithoutNotify(color_.g);
        if (blueSlider) blueSlider->SetValueWithoutNotify(color_.b);
        if (alphaSlider) alphaSlider->SetValueWithoutNotify(color_.a);
    }
    if (hex && hexField) hexField->SetTextWithoutNotify("#" + ColorToHexRGBA(color_));
    if (hue && hueSlider) hueSlider->SetValueWithoutNotify(hsv_.h);
    // The marker follows the slider, whoever moved it; it spans the bar across its direction.
    if (hueMarker && hueSlider) {
        // At 0.3 a left-to-right bar gets anchors (0.3, 0) to (0.3, 1), an upright line; other
        // directions get (0, 0.3) to (1, 0.3).
        const float n = hueSlider->normalizedValue();
        const bool across = hueSlider->direction == SliderDirection::LeftToRight;
        hueMarker->anchorMin = across ? Vector2{n, 0} : Vector2{0, n};
        hueMarker->anchorMax = across ? Vector2{n, 1} : Vector2{1, n};
    }
    if (comparisonSwatches.size() > 1 && comparisonSwatches[1]) comparisonSwatches[1]->color = color_;
}

void ColorPicker::Notify() { ColorChanged(engine()).Invoke(color_); }

void ColorPicker::OnChannel() {
    Color c = color_;
    if (redSlider) c.r = redSlider->value();
    if (greenSlider) c.g = greenSlider->value();
    if (blueSlider) c.b = blueSlider->value();
    if (alphaSlider) c.a = alphaSlider->value();
    // The channel sliders are the source here, so they are not written back; a missing one leaves
    // its channel as it was in color_.
    AssignColor(c, true, false, true, true);
    Notify();
}

void ColorPicker::OnHue(float hue) {
    hsv_.h = Clamp01(hue);
    TakeHsv();
}

void ColorPicker::OnHex(const std::string& text) {
    Color c = color_;
    if (!ParseHexColor(text, c)) {
        Refresh(false, false, true, false);  // back to the colour it shows
        return;
    }
    DragColor(c);
}

}  // namespace carpark
