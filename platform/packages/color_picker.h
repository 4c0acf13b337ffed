#pragma once
// The colour-picker package's widget: a hue bar and a saturation/value area with a cursor, sliders
// for red, green, blue and alpha, a hex field, and comparison swatches (the first shows the last
// selected colour, the second the current one). Every change the player makes raises one colour-changed
// notification shared by all pickers of the engine; selecting applies the colour through the
// scene's first select target (the game's paint bridge).
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/math/color.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace carpark {

// The pictures the widget's images show (their sprite names), which the window client draws: the
// area's whites to the left and blacks at the bottom over its colour (the hue), the hues from
// bottom to top, and a ring.
namespace picker_sprite {
inline constexpr std::string_view SaturationValue = "ColorPicker/SaturationValue";
inline constexpr std::string_view Hues = "ColorPicker/Hues";
inline constexpr std::string_view Ring = "ColorPicker/Ring";
}  // namespace picker_sprite

// What a picker's select applies the chosen colour through.
class ColorSelectTarget : public Behaviour {
public:
    virtual void ApplySelectedColor() = 0;

protected:
    void OnCreated() override;
};

// The notification and the select targets shared by every picker of one engine.
class ColorPickers : public HostSystem {
public:
    explicit ColorPickers(Engine&) {}
    Event<Color> colorChanged;
    void AddTarget(ColorSelectTarget& target);
    // The first target created that is still on an active object, or none.
    ColorSelectTarget* FirstTarget();

private:
    std::vector<Ref<ColorSelectTarget>> targets_;
};

class ColorPicker : public Behaviour {
public:
    // The widget's parts; any may be missing.
    Ref<Slider> hueSlider;                                        // 0..1
    Ref<Image> pickingArea;                                       // shows the hue at full saturation and value
    Ref<RectTransform> areaCursor;                                // placed on the area at the saturation and value
    Ref<RectTransform> hueMarker;                                 // placed along the hue slider at its value
    Ref<Slider> redSlider, greenSlider, blueSlider, alphaSlider;  // 0..1
    Ref<InputField> hexField;
    std::vector<Ref<Image>> comparisonSwatches;

    Color color() const { return color_; }
    // Sets the colour; each flag refreshes one part to it. Raises no notification.
    void AssignColor(Color c, bool refreshArea, bool refreshSliders, bool refreshHex, bool refreshHue);
    // What the player's drags do: set the colour (everything refreshed) and notify.
    void DragColor(Color c);
    // A touch at (saturation, value) of the picking area, each 0..1.
    void PickSaturationValue(float saturation, float value);
    // Confirms: the first swatch shows the colour, the log says so, the scene's first select
    // target applies it.
    void Select();
    // The first swatch shows the current colour as the one last applied (a car's paint as it comes).
    void ShowAsSelected();

    static Event<Color>& ColorChanged(Engine& engine) { return engine.System<ColorPickers>().colorChanged; }

protected:
    void OnStarted() override;

private:
    void Refresh(bool area, bool sliders, bool hex, bool hue);
    void Notify();
    // The colour from the hue, saturation and value shown (alpha kept); refreshes and notifies.
    void TakeHsv();
    void OnChannel();  // a channel slider moved
    void OnHue(float hue);
    void OnHex(const std::string& text);

    Color color_ = Color::White();
    Hsv hsv_{0, 0, 1};  // kept apart from the colour, so a grey keeps the hue the player chose
};

}  // namespace carpark
