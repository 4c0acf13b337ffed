/*
 * Plays scripted finger events, frame by frame, into an engine with one canvas and checks which
 * colour a ColorArea leaves in its ColorPicker. Each case lists the events of its frames and the
 * colour wanted; it gets a fresh AreaScene, Play feeds the frames through the engine's touch
 * input, and the picker is read at the end. Saturation runs left to right across the area and
 * value bottom to top, at hue 0. What decides a case is where the finger came down: one that began
 * on the uncovered area is followed until it lifts or is cancelled.
 */
#include "platform/packages/color_area.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/packages/color_picker.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace carpark {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A finger's event in one frame, at window pixels from the top left of a 1280x720 screen.
struct Finger {
    int id;
    TouchPhase phase;
    Vector2 at;
};

// The area is window (100,100)-(300,200); a button covers its top-right corner.
struct AreaScene {
    Engine engine;
    ColorPicker* picker = nullptr;

    AreaScene() {
        auto& canvas = engine.CreateObject("Canvas");
        canvas.Add<Canvas>();
        FillParent(canvas);
        picker = &engine.CreateObject("ColorPicker").Add<ColorPicker>();
        auto& area = engine.CreateObject("ColorArea", &canvas);
        LayOut(area, anchor::TopLeft, {100, -100}, {200, 100});
        area.Add<Image>();
        area.Add<ColorArea>().picker = *picker;
        auto& cover = engine.CreateObject("Cover", &canvas);
        // Window (250,100)-(300,150), so a finger at (275,125) is inside both the button and the
        // area.
        LayOut(cover, anchor::TopLeft, {250, -100}, {50, 50});
        cover.Add<Button>();
        engine.Frame(kDt);
    }

    void Play(const std::vector<std::vector<Finger>>& frames) {
        for (const auto& frame : frames) {
            std::vector<Touch> touches;
            // Touches count y from the bottom of the screen: window y 175 becomes 720 - 175 = 545.
            // The last field, the movement since the previous frame, stays zero.
            for (const Finger& f : frame) touches.push_back({f.id, f.phase, {f.at.x, 720 - f.at.y}, {}});
            engine.input.SetTouches(touches);
            engine.Frame(kDt);
        }
    }
};

TEST(ColorAreaTest, AFingerThatCameDownOnTheAreaPicksUnderItUntilItLifts) {
    using P = TouchPhase;
    // The picker's colour before any pick. A finger wrongly followed to (200,150) would leave
    // HSV(0, 0.5, 0.5) instead, so white proves that nothing was picked.
    const Color white = Color::White();
    const struct {
        const char* what;
        std::vector<std::vector<Finger>> frames;
        Color want;
    } cases[] = {
        {"a tap at a quarter across and a quarter up",
         {{{0, P::Began, {150, 175}}}, {{0, P::Ended, {150, 175}}}},
         HSVToRGB(0, 0.25f, 0.25f)},
        {"a drag to the top right, past the edges",
         {{{0, P::Began, {150, 175}}}, {{0, P::Moved, {200, 150}}}, {{0, P::Moved, {400, 20}}}},
         HSVToRGB(0, 1, 1)},
        {"let go at the middle", {{{0, P::Began, {110, 190}}}, {{0, P::Ended, {200, 150}}}}, HSVToRGB(0, 0.5f, 0.5f)},
        {"down beside the area, then over it", {{{0, P::Began, {50, 50}}}, {{0, P::Moved, {200, 150}}}}, white},
        {"down on the button over the area", {{{0, P::Began, {275, 125}}}, {{0, P::Moved, {200, 150}}}}, white},
        {"lifted, then moved",
         {{{0, P::Began, {300 - 1, 199}}}, {{0, P::Ended, {299, 199}}}, {{0, P::Moved, {150, 150}}}},
         HSVToRGB(0, 0.995f, 0.01f)},
        {"cancelled, then moved",
         {{{0, P::Began, {200, 150}}}, {{0, P::Cancelled, {200, 150}}}, {{0, P::Moved, {100, 100}}}},
         HSVToRGB(0, 0.5f, 0.5f)},
        {"a second finger on the area while the first is elsewhere",
         {{{1, P::Began, {600, 400}}, {2, P::Began, {200, 150}}},
          {{1, P::Moved, {150, 150}}, {2, P::Moved, {300, 150}}}},
         HSVToRGB(0, 1, 0.5f)},
    };
    for (const auto& c : cases) {
        // A new scene per case, so no colour or held finger carries over from the one before.
        AreaScene scene;
        scene.Play(c.frames);
        const Color got = scene.picker->color();
        EXPECT_NEAR(got.r, c.want.r, 1e-4f) << c.what;
        EXPECT_NEAR(got.g, c.want.g, 1e-4f) << c.what;
        EXPECT_NEAR(got.b, c.want.b, 1e-4f) << c.what;
    }
}

}  // namespace
}  // namespace carpark
