/*
 * Checks how a ColorPicker keeps its sliders, hex field, area, swatches, cursor and marker in step
 * with one colour, and who is told of a change. The fixture wires one widget of each kind to the
 * picker and collects the colours sent to ColorChanged in heard. AssignColor is the silent way in,
 * with flags for what to refresh; dragging, sliders, the hex field and picking on the area also
 * notify. Select is a separate step that hands the colour to a ColorSelectTarget. A frame runs
 * after the wiring and before the picker is used.
 */
#include "platform/packages/color_picker.h"
#include "tests/support/frame_time.h"

#include <gtest/gtest.h>

namespace carpark {
namespace {

// Counts its calls, so a test can tell which of several targets Select chose.
struct Target : ColorSelectTarget {
    int applied = 0;
    void ApplySelectedColor() override { ++applied; }
};

struct ColorPickerTest : ::testing::Test {
    Engine engine;
    ColorPicker* picker = nullptr;
    Slider *hue = nullptr, *red = nullptr, *green = nullptr, *blue = nullptr, *alpha = nullptr;
    InputField* hex = nullptr;
    Image *area = nullptr, *selected = nullptr, *current = nullptr;
    std::vector<Color> heard;

    void SetUp() override {
        // The widget type cannot be deduced from the name argument, so the calls below spell out
        // operator() with it.
        auto widget = [&]<class W>(const char* name) -> W& { return engine.CreateObject(name).Add<W>(); };
        hue = &widget.operator()<Slider>("Hue");
        red = &widget.operator()<Slider>("R");
        green = &widget.operator()<Slider>("G");
        blue = &widget.operator()<Slider>("B");
        alpha = &widget.operator()<Slider>("A");
        hex = &widget.operator()<InputField>("Hex");
        area = &widget.operator()<Image>("Area");
        selected = &widget.operator()<Image>("Swatch0");
        current = &widget.operator()<Image>("Swatch1");
        auto& o = engine.CreateObject("ColorPicker");
        picker = &o.Add<ColorPicker>();
        picker->hueSlider = hue;
        picker->redSlider = red;
        picker->greenSlider = green;
        picker->blueSlider = blue;
        picker->alphaSlider = alpha;
        picker->hexField = hex;
        picker->pickingArea = area;
        // The order matters: Select fills the first swatch, while the second shows the colour as
        // it stands.
        picker->comparisonSwatches = {selected, current};
        ColorPicker::ColorChanged(engine).AddListener([this](Color c) { heard.push_back(c); });
    }
};

TEST_F(ColorPickerTest, AssignRefreshesOnlyTheFlaggedPartsAndNotifiesNobody) {
    engine.Frame(kDt);
    // With the second flag alone the channel sliders move, alpha included, and the hex text stays
    // behind.
    picker->AssignColor({0, 1, 0, 0.5f}, false, true, false, false);
    EXPECT_EQ(picker->color(), (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(green->value(), 1);
    EXPECT_EQ(alpha->value(), 0.5f);
    EXPECT_NE(hex->text(), "#00FF0080");
    picker->AssignColor({0, 1, 0, 0.5f}, true, true, true, true);
    // Alpha 0.5 is 127.5 of 255 and is written rounded up, as 128 or hex 80.
    EXPECT_EQ(hex->text(), "#00FF0080");
    // Green lies at 120 of 360 degrees, so a third of the way along the hue slider.
    EXPECT_NEAR(hue->value(), 1.0f / 3, 1e-6f);
    EXPECT_EQ(area->color, Color::Green());
    EXPECT_EQ(current->color, (Color{0, 1, 0, 0.5f}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(ColorPickerTest, ThePlayersChangesNotifyWithTheNewColour) {
    engine.Frame(kDt);
    picker->DragColor(Color::Red());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.back(), Color::Red());
    EXPECT_EQ(hex->text(), "#FF0000FF");

    blue->SetValue(1);  // a channel slider
    EXPECT_EQ(heard.back(), (Color{1, 0, 1, 1}));
    EXPECT_EQ(hex->text(), "#FF00FFFF");

    // Setting the text changes no colour by itself; the end-edit event below makes the picker read
    // it. Lower case digits are accepted.
    hex->SetText("#0000ff80");
    hex->onEndEdit.Invoke(hex->text());
    EXPECT_EQ(heard.back(), (Color{0, 0, 1, 128.0f / 255.0f}));
    EXPECT_EQ(red->value(), 0);

    // Text that cannot be read as a colour must neither notify nor stay in the field.
    const size_t before = heard.size();
    hex->SetText("not a colour");
    hex->onEndEdit.Invoke(hex->text());
    EXPECT_EQ(heard.size(), before);
    EXPECT_EQ(hex->text(), "#0000FF80");  // back to what it shows

    hue->SetValue(0);  // red at the blue's saturation and value, alpha kept
    EXPECT_EQ(heard.back(), (Color{1, 0, 0, 128.0f / 255.0f}));
    // Saturation 0 gives a grey, which has no hue of its own; the hue slider must stay where it
    // was.
    picker->PickSaturationValue(0, 0.5f);
    EXPECT_EQ(heard.back(), (Color{0.5f, 0.5f, 0.5f, 128.0f / 255.0f}));
    EXPECT_EQ(hue->value(), 0);
}

TEST_F(ColorPickerTest, TheCursorSitsAtTheSaturationAndValueAndTheMarkerFollowsTheHueSlider) {
    auto& cursor = engine.CreateObject("Cursor").Add<RectTransform>();
    auto& marker = engine.CreateObject("Marker").Add<RectTransform>();
    picker->areaCursor = cursor;
    picker->hueMarker = marker;
    hue->direction = SliderDirection::BottomToTop;
    engine.Frame(kDt);
    picker->AssignColor({0, 0.5f, 0, 1}, true, true, true, true);  // green at half value
    // Pure green at half value has saturation 1 and value 0.5. Both anchors are the same point, so
    // the cursor is placed by its anchors and not stretched.
    EXPECT_EQ(cursor.anchorMin, (Vector2{1, 0.5f}));
    EXPECT_EQ(cursor.anchorMax, cursor.anchorMin);
    EXPECT_NEAR(marker.anchorMin.y, 1.0f / 3, 1e-6f);
    EXPECT_EQ(marker.anchorMin.x, 0);
    EXPECT_EQ(marker.anchorMax.x, 1);  // across the whole bar

    picker->PickSaturationValue(0.25f, 0.75f);
    EXPECT_EQ(cursor.anchorMin, (Vector2{0.25f, 0.75f}));
    hue->SetValue(0.5f);  // the player's drag on the bar
    EXPECT_EQ(marker.anchorMin.y, 0.5f);
    EXPECT_EQ(cursor.anchorMin, (Vector2{0.25f, 0.75f}));  // a new hue keeps the place on the area

    // The marker takes its axis from the slider's direction at the next change: it now moves along
    // x and spans y from 0 to 1.
    hue->direction = SliderDirection::LeftToRight;
    hue->SetValue(0.2f);
    EXPECT_EQ(marker.anchorMin, (Vector2{0.2f, 0}));
    EXPECT_EQ(marker.anchorMax, (Vector2{0.2f, 1}));
}

TEST_F(ColorPickerTest, SelectShowsLogsAndAppliesThroughTheFirstActiveTarget) {
    auto& first = engine.CreateObject("First").Add<Target>();
    auto& second = engine.CreateObject("Second").Add<Target>();
    engine.Frame(kDt);
    picker->DragColor(Color::Red());
    picker->Select();
    EXPECT_EQ(selected->color, Color::Red());
    EXPECT_TRUE(engine.log.Contains("Color selected: RGBA(1.000, 0.000, 0.000, 1.000)"));
    EXPECT_EQ(first.applied, 1);
    EXPECT_EQ(second.applied, 0);

    // An inactive target is passed over, so the second one is called and the first keeps its
    // count.
    first.object().SetActive(false);
    picker->Select();
    EXPECT_EQ(second.applied, 1);
    engine.Destroy(second.object());
    // The destroyed target is gone after this frame, which leaves just the inactive one.
    engine.Frame(kDt);
    picker->Select();  // no target: nothing applied, nothing broken
    EXPECT_EQ(first.applied, 1);
}

}  // namespace
}  // namespace carpark
