#include "content/color_picker_widget.h"

#include "content/layout_table.h"
#include "content/widgets.h"
#include "platform/packages/color_area.h"
#include "platform/packages/color_picker.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"

namespace carpark {

namespace {

// A mark the picker moves by its anchors: centred on them, `size` beyond the anchored region.
RectTransform& Marker(SceneObject& o, Vector2 size) {
    auto& rect = o.GetOrAdd<RectTransform>();
    rect.pivot = anchor::Center;
    rect.anchoredPosition = {};
    rect.sizeDelta = size;
    return rect;
}

}  // namespace

ColorPicker& AddColorPicker(SceneBuilder& scene, std::string name, SceneObject& parent) {
    using namespace anchor;
    auto& root = scene.Object(std::move(name), parent);
    auto& picker = root.Add<ColorPicker>();
    auto image = [&](const char* part, SceneObject& in, Vector2 offset, Vector2 size) -> Image& {
        auto& o = scene.Object(part, in);
        LayOut(o, TopLeft, offset, size);
        return o.Add<Image>();
    };

    // The area: whites to the left, blacks at the bottom, the hue at the top right.
    Image& area = image("ColorArea", root, {0, 0}, {236, 164});
    area.sprite = picker_sprite::SaturationValue;
    area.object().Add<ColorArea>().picker = picker;
    picker.pickingArea = area;
    auto& cursor = scene.Object("Cursor", area.object());
    cursor.Add<Image>().sprite = picker_sprite::Ring;
    picker.areaCursor = Marker(cursor, {20, 20});

    // The hues from red at the bottom round to red at the top, and a bar across at the one chosen.
    auto& hue = scene.Object("HueBar", root);
    LayOut(hue, TopLeft, {248, 0}, {28, 164});
    hue.Add<Image>().sprite = picker_sprite::Hues;
    auto& hueSlider = hue.Add<Slider>();
    hueSlider.direction = SliderDirection::BottomToTop;
    picker.hueSlider = hueSlider;
    auto& marker = scene.Object("Marker", hue);
    marker.Add<Image>().color = {0.1f, 0.1f, 0.12f, 0.9f};
    picker.hueMarker = Marker(marker, {8, 10});
    auto& line = scene.Object("Line", marker);
    FillParent(line, 2);
    line.Add<Image>();

    // The colour now over the one last applied, as one swatch split in two.
    picker.comparisonSwatches = {image("SelectedSwatch", root, {288, -104}, {80, 60}),
                                 image("CurrentSwatch", root, {288, 0}, {80, 104})};

    const struct {
        const char* slider;
        const char* label;
        const char* letter;
        Ref<Slider> ColorPicker::*field;
    } channels[] = {{"RedSlider", "RedLabel", "R", &ColorPicker::redSlider},
                    {"GreenSlider", "GreenLabel", "G", &ColorPicker::greenSlider},
                    {"BlueSlider", "BlueLabel", "B", &ColorPicker::blueSlider},
                    {"AlphaSlider", "AlphaLabel", "A", &ColorPicker::alphaSlider}};
    // A knob is as big as its slider is thick: the sliders stop short of the edge by half of one.
    float y = -178;
    for (const auto& c : channels) {
        auto& letter = Label(scene, c.label, root, c.letter);
        letter.fontSize = 18;
        LayOut(letter.object(), TopLeft, {0, y}, {24, 24});
        auto& o = scene.Object(c.slider, root);
        LayOut(o, TopLeft, {36, y}, {320, 24});
        picker.*c.field = o.Add<Slider>();
        y -= 30;
    }

    auto& hex = scene.Object("HexField", root);
    LayOut(hex, BottomLeft, {0, 0}, {168, 44});
    picker.hexField = hex.Add<InputField>();
    // Applying is what saves the paint: the card's one main action.
    auto& select = MakeButton(scene, "SelectColor", root, "Apply");
    LayOut(select.object(), BottomRight, {0, 0}, {188, 44});
    select.object().Add<Image>().color = ui_color::Primary;
    OnClick(select, picker, &ColorPicker::Select);
    return picker;
}

}  // namespace carpark
