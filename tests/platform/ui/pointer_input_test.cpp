#include "platform/ui/pointer_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

constexpr Vector2 kWindow{1280, 720};

// A button at window (20,20)-(220,80), a slider at (300,20)-(700,60) running 0..10, and what the
// pointer does to them in the frames that follow.
struct PointerInputTest : ::testing::Test {
    Engine engine;
    PointerInput pointer{engine};
    SceneObject& canvas = engine.CreateObject("Canvas");
    SceneObject& buttonObject = engine.CreateObject("Button", &canvas);
    SceneObject& sliderObject = engine.CreateObject("Slider", &canvas);
    Slider& slider = sliderObject.Add<Slider>();
    int clicks = 0;

    PointerInputTest() {
        canvas.Add<Canvas>();
        FillParent(canvas);
        buttonObject.Add<Button>().onClick.AddListener([this] { ++clicks; });
        LayOut(buttonObject, anchor::TopLeft, {20, -20}, {200, 60});
        slider.maxValue = 10;
        LayOut(sliderObject, anchor::TopLeft, {300, -20}, {400, 40});
    }
    void Frame() { engine.Frame(kDt); }
};

TEST_F(PointerInputTest, AClickIsAPressAndAReleaseOnTheSameWidget) {
    const struct {
        const char* what;
        Vector2 down, up;
        int clicks;
    } cases[] = {
        {"on the button", {100, 50}, {120, 60}, 1},
        {"let go off it", {100, 50}, {100, 300}, 0},
        {"pressed beside it and let go on it", {100, 300}, {100, 50}, 0},
    };
    for (const auto& c : cases) {
        clicks = 0;
        pointer.Move(c.down, kWindow);
        pointer.Press(c.down, kWindow);
        pointer.Move(c.up, kWindow);
        pointer.Release(c.up, kWindow);
        EXPECT_EQ(clicks, 0) << c.what << ": nothing before the next frame";
        Frame();
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(PointerInputTest, APressedSliderFollowsThePointerOffItUntilLetGo) {
    pointer.Press({400, 40}, kWindow);  // a quarter along
    Frame();
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    pointer.Move({600, 200}, kWindow);  // off the slider, three quarters along
    Frame();
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    pointer.Release({600, 200}, kWindow);
    pointer.Move({320, 40}, kWindow);
    Frame();
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
}

TEST_F(PointerInputTest, WhileHeldThePointerIsTouchZeroFromTheBottomLeft) {
    EXPECT_FALSE(pointer.FrameTouch(kWindow));
    pointer.Move({100, 700}, kWindow);
    pointer.Press({100, 700}, kWindow);
    pointer.Release({100, 700}, kWindow);  // let go before a frame saw it: it begins, then ends
    auto began = pointer.FrameTouch(kWindow);
    ASSERT_TRUE(began);
    EXPECT_EQ(began->phase, TouchPhase::Began);
    EXPECT_EQ(began->position, (Vector2{100, 20}));
    auto ended = pointer.FrameTouch(kWindow);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->phase, TouchPhase::Ended);
    EXPECT_FALSE(pointer.FrameTouch(kWindow));

    // Let go and down again elsewhere before the frame: it ends where it came up, then begins anew.
    pointer.Press({100, 700}, kWindow);
    ASSERT_EQ(pointer.FrameTouch(kWindow)->phase, TouchPhase::Began);
    pointer.Release({100, 700}, kWindow);
    pointer.Move({900, 100}, kWindow);
    pointer.Press({900, 100}, kWindow);
    ended = pointer.FrameTouch(kWindow);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->phase, TouchPhase::Ended);
    EXPECT_EQ(ended->position, (Vector2{100, 20}));
    began = pointer.FrameTouch(kWindow);
    ASSERT_TRUE(began);
    EXPECT_EQ(began->phase, TouchPhase::Began);
    EXPECT_EQ(began->position, (Vector2{900, 620}));
    pointer.Release({900, 100}, kWindow);
    EXPECT_EQ(pointer.FrameTouch(kWindow)->phase, TouchPhase::Ended);

    // A press the device gives as a touch of its own is not touch 0 as well.
    pointer.Press({100, 700}, kWindow, false);
    EXPECT_FALSE(pointer.FrameTouch(kWindow));
    EXPECT_TRUE(pointer.held());
}

}  // namespace
}  // namespace carpark
