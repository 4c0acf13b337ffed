/*
 * Drives the toggle, slider, input field and button from code and checks the values they hold and
 * the notifications they send. Listeners collect what they hear, so a missing or extra
 * notification shows up as a different list. Many steps build on the state left by the step
 * before, so their order matters. The direction test needs no engine, as it hands the slider its
 * rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace carpark {
namespace {

struct WidgetsTest : ::testing::Test {
    Engine engine;
    SceneObject& canvas = engine.CreateObject("Canvas");
};

TEST_F(WidgetsTest, ToggleNotifiesOnlyRealChangesAlsoFromCode) {
    auto& toggle = engine.CreateObject("T", &canvas).Add<Toggle>();
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    toggle.SetIsOn(false);  // already off
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    // Goes back to off silently, so the click below turns the toggle on and the list gets a second
    // true, with no false between.
    toggle.SetIsOnWithoutNotify(false);
    toggle.Click();  // the player's click flips it
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle.isOn());

    toggle.interactable = false;
    toggle.Click();
    EXPECT_TRUE(toggle.isOn());
    toggle.SetIsOn(false);  // code still changes a non-interactable toggle
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(WidgetsTest, SliderClampsRoundsAndNotifiesOnlyRealChanges) {
    auto& slider = engine.CreateObject("S", &canvas).Add<Slider>();
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    slider.SetValue(5);   // clamped to 1
    slider.SetValue(7);   // clamps to the same 1: no change
    slider.SetValue(-1);  // 0
    slider.SetValue(0);
    // NaN can't be put in order by clamping; the value stays 0 and nobody is notified.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(heard, (std::vector<float>{1, 0}));
    EXPECT_EQ(slider.value(), 0);

    slider.SetValueWithoutNotify(0.25f);
    EXPECT_EQ(slider.value(), 0.25f);
    EXPECT_EQ(heard.size(), 2u);

    // A new range re-clamps the current value, and that counts as a change.
    heard.clear();
    // The value 0.25 left by the silent set lies below the new minimum, so it moves to 0.3 and is
    // announced.
    slider.SetRange(0.3f, 2.0f);
    slider.SetRange(0.3f, 2.5f);  // 0.3 still inside: nothing
    EXPECT_EQ(heard, (std::vector<float>{0.3f}));
    slider.SetValue(1.4f);
    // 1.1 of a range of 2.2, which is one half.
    EXPECT_FLOAT_EQ(slider.normalizedValue(), (1.4f - 0.3f) / 2.2f);
    slider.SetNormalizedValue(1);
    EXPECT_EQ(slider.value(), 2.5f);

    slider.SetRange(0, 10);
    slider.wholeNumbers = true;
    heard.clear();
    // The value is still 2.5 here, as switching to whole numbers did not round it, so the first
    // call counts as a change to 2.
    for (float v : {2.5f, 3.5f, 3.6f, 3.9f}) slider.SetValue(v);  // halves to even: 2, 4, 4, 4
    EXPECT_EQ(heard, (std::vector<float>{2, 4}));

    slider.SetRange(3, 3);
    EXPECT_EQ(slider.value(), 3);
    EXPECT_EQ(slider.normalizedValue(), 0);  // an empty range, no division by zero
    // std::clamp is undefined when the minimum exceeds the maximum, so a reversed range needs an
    // order of its own.
    slider.SetRange(5, 1);                   // reversed: the minimum wins, never undefined
    EXPECT_EQ(slider.value(), 5);
}

TEST(SliderDirection, APressReadsAlongTheSlidersDirection) {
    const Rect wide{100, 50, 200, 20}, tall{10, 100, 40, 200};  // window pixels, y down
    struct Case {
        SliderDirection direction;
        Rect rect;
        Vector2 at;
        float expected;
    };
    // Only the coordinate along the direction counts, and the result is held within 0 to 1. Left
    // to right, x 150 gives (150 - 100) / 200 = 0.25 even with y outside the rectangle. Bottom to
    // top runs against window y: 250 is 50 above the bottom edge at 300, and 50 / 200 = 0.25.
    const Case cases[] = {
        {SliderDirection::LeftToRight, wide, {100, 60}, 0},
        {SliderDirection::LeftToRight, wide, {150, 0}, 0.25f},
        {SliderDirection::LeftToRight, wide, {400, 60}, 1},
        {SliderDirection::LeftToRight, wide, {0, 60}, 0},
        {SliderDirection::BottomToTop, tall, {30, 300}, 0},
        {SliderDirection::BottomToTop, tall, {30, 250}, 0.25f},
        {SliderDirection::BottomToTop, tall, {500, 100}, 1},
        {SliderDirection::BottomToTop, tall, {30, 0}, 1},
        {SliderDirection::BottomToTop, Rect{0, 0, 10, 0}, {5, 5}, 0},  // no height: no division by it
    };
    for (const Case& c : cases) {
        Slider s;
        s.direction = c.direction;
        EXPECT_EQ(s.NormalizedAt(c.rect, c.at), c.expected) << c.at.x << "," << c.at.y;
    }
}

TEST_F(WidgetsTest, InputFieldNotifiesOnChangeAndLimitsCharactersNotBytes) {
    auto& field = engine.CreateObject("F", &canvas).Add<InputField>();
    std::vector<std::string> heard;
    field.onValueChanged.AddListener([&](const std::string& t) { heard.push_back(t); });

    field.SetText("abc");
    field.SetText("abc");
    field.SetText("");
    EXPECT_EQ(heard, (std::vector<std::string>{"abc", ""}));

    field.characterLimit = 3;
    field.SetText("\xC3\xA9t\xC3\xA9s");  // "étés": four characters, six bytes
    // Three characters take five bytes here; a limit of three bytes would have kept only the first
    // two characters. Text that is too long is cut, not refused.
    EXPECT_EQ(field.text(), "\xC3\xA9t\xC3\xA9");
    field.SetTextWithoutNotify("abcdef");
    // The silent setter applies the limit as well.
    EXPECT_EQ(field.text(), "abc");
    EXPECT_EQ(heard.size(), 3u);
}

// Each block switches one condition off, clicks, and switches it back on, so every condition must
// stop the click alone. The count is compared once after all four, and the last click shows that
// the button still works.
TEST_F(WidgetsTest, ButtonIgnoresClicksUnlessInteractableAndActive) {
    auto& panel = engine.CreateObject("Panel", &canvas);
    auto& button = engine.CreateObject("B", &panel).Add<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    button.Click();
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    button.Click();
    button.interactable = true;

    panel.SetActive(false);  // an inactive parent hides the button
    button.Click();
    panel.SetActive(true);

    auto& group = panel.Add<CanvasGroup>();
    group.interactable = false;  // a group above switches interaction off
    button.Click();
    group.interactable = true;

    button.SetEnabled(false);
    button.Click();
    EXPECT_EQ(clicks, 1);

    button.SetEnabled(true);
    button.Click();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace carpark
