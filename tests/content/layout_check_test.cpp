// The layout check finds what a player would meet: a control off the window, one under another,
// a caption too long for its button; and lets a backdrop over the scene be.
#include "tests/content/layout_check.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "tests/content/text_measure.h"

namespace carpark {
namespace {

struct LayoutCheck : ::testing::Test {
    Engine engine;
    SceneObject& canvas = engine.CreateObject("Canvas");
    LayoutCheck() {
        canvas.Add<Canvas>();
        FillParent(canvas);
    }
    SceneObject& Button(const char* name, Vector2 offset, Vector2 size, const char* caption = "Go", int fontSize = 24) {
        auto& o = engine.CreateObject(name, &canvas);
        o.Add<carpark::Button>();
        LayOut(o, anchor::TopLeft, offset, size);
        auto& text = engine.CreateObject("Text", &o);
        auto& label = text.Add<TextLabel>();
        label.text = caption;
        label.fontSize = fontSize;
        FillParent(text);
        return o;
    }
    std::vector<std::string> Problems(Vector2 window = {1280, 720}) {
        std::vector<std::string> out;
        for (const LayoutProblem& p : CheckLayout(engine, window)) out.push_back(p.control + ": " + p.reason);
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(LayoutCheck, ReportsAControlOffTheWindowUnderAnotherOrWithATextTooLong) {
    Button("Fine", {20, -20}, {200, 60});
    Button("Off", {1200, -20}, {200, 60});  // past the right edge
    Button("Under", {20, -200}, {200, 60});
    Button("Over", {150, -210}, {200, 60});                                  // drawn later, over Under's right part
    Button("Long", {20, -400}, {120, 60}, "A caption far too long for it");  // wraps to more lines than fit
    EXPECT_EQ(Problems(), (Lines{"Off: outside the window", "Under: covered by Over", "Long/Text: text does not fit"}));
}

TEST_F(LayoutCheck, ABackdropOverTheSceneIsAPanelsAndCoversNothing) {
    Button("Behind", {20, -20}, {200, 60});
    auto& backdrop = engine.CreateObject("Backdrop", &canvas);
    backdrop.Add<Image>();
    FillParent(backdrop);
    Button("OnPanel", {400, -300}, {200, 60});
    EXPECT_TRUE(Problems().empty());

    // A panel that does not fill the window hides what it lies over without keeping it out of reach.
    auto& card = engine.CreateObject("Card", &canvas);
    card.Add<Image>();
    LayOut(card, anchor::TopLeft, {380, -280}, {300, 120});
    EXPECT_EQ(Problems(), (Lines{"OnPanel: covered by Card"}));
}

TEST_F(LayoutCheck, TextIsMeasuredAtTheSizeTheWindowDrawsIt) {
    // "Settings" at 24 px needs 107 (each letter rounded up, and its ends), at 36 px (1920x1080) 157: it fits
    // 110 reference pixels at both sizes, but not 95.
    Button("Wide", {20, -20}, {110, 60}, "Settings");
    Button("Narrow", {20, -100}, {95, 60}, "Settings");
    EXPECT_EQ(Problems(), (Lines{"Narrow/Text: text does not fit"}));
    EXPECT_EQ(Problems({1920, 1080}), (Lines{"Narrow/Text: text does not fit"}));
}

TEST(TextMeasure, WordsWrapAtTheWidthAndEachCharacterTakesAWholePixel) {
    // DejaVu advances at 14 px: "i" 3.9 rounds up to 4, "W" 13.8 to 14, a blank 4.5 to 5; a line's
    // ends take 3 more.
    EXPECT_EQ(MeasureText("iiii", 14, 1000).width, 16 + 3);
    EXPECT_EQ(MeasureText("W i", 14, 1000).width, 14 + 5 + 4 + 3);
    EXPECT_EQ(MeasureText("W i", 14, 1000).height, 17);
    TextExtent wrapped = MeasureText("W i", 14, 20);
    EXPECT_EQ(wrapped.height, 34);
    EXPECT_EQ(wrapped.width, 14 + 3);
    EXPECT_EQ(MeasureText("a\nb", 14, 1000).height, 34);
    // A symbol from the second font keeps the text on one line, a taller one.
    TextExtent symbol = MeasureText("\xE2\x9C\x85 Redeemed", 20, 30);
    EXPECT_EQ(symbol.height, 26);
    EXPECT_GT(symbol.width, 30);
}

}  // namespace
}  // namespace carpark
