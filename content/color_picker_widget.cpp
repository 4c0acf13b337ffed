#include "content/color_picker_widget.h"

#include "content/widgets.h"
#include "platform/packages/color_picker.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"

namespace carpark {

ColorPicker& AddColorPicker(SceneBuilder& scene, std::string name, SceneObject& parent) {
    using namespace anchor;
    auto& root = scene.Object(std::move(name), parent);
    auto& picker = root.Add<ColorPicker>();
    auto image = [&](const char* part, Vector2 offset, Vector2 size) -> Image& {
        auto& o = scene.Object(part, root);
        LayOut(o, TopLeft, offset, size);
        return o.Add<Image>();
    };
    auto slider = [&](const char* part, Vector2 offset, Vector2 size) -> Slider& {
        auto& o = scene.Object(part, root);
        LayOut(o, TopLeft, offset, size);
        return o.Add<Slider>();
    };
    picker.pickingArea = image("PickingArea", {10, -10}, {200, 150});
    picker.hueSlider = slider("HueSlider", {220, -10}, {30, 150});
    picker.comparisonSwatches = {image("SelectedSwatch", {262, -10}, {108, 70}), image("CurrentSwatch", {262, -90}, {108, 70})};
    picker.redSlider = slider("RedSlider", {10, -172}, {360, 22});
    picker.greenSlider = slider("GreenSlider", {10, -198}, {360, 22});
    picker.blueSlider = slider("BlueSlider", {10, -224}, {360, 22});
    picker.alphaSlider = slider("AlphaSlider", {10, -250}, {360, 22});
    auto& hex = scene.Object("HexField", root);
    LayOut(hex, BottomLeft, {10, 10}, {180, 52});
    picker.hexField = hex.Add<InputField>();
    auto& select = MakeButton(scene, "SelectColor", root, "Select");
    LayOut(select.object(), BottomRight, {-10, 10}, {170, 52});
    OnClick(select, picker, &ColorPicker::Select);
    return picker;
}

}  // namespace carpark
