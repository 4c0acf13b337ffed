#include <gtest/gtest.h>

#include <functional>

#include "platform/core/input.h"

namespace carpark {
namespace {

// Each frame's key state as behaviours read it: down, held, up.
TEST(InputKeys, APressIsDownForOneFrameAndUpTheNextAHeldKeyIsUpWhenReleased) {
    Input input;
    const struct {
        std::function<void()> before;  // what the host supplies before the frame
        bool suspended;
        bool down, key, up;
    } frames[] = {
        {[&] { input.PressKey(Key::Space); }, false, true, true, false},
        {[] {}, false, false, false, true},  // released at the start of the next frame
        {[] {}, false, false, false, false},
        {[&] { input.HoldKey(Key::Space, true); }, false, true, true, false},
        {[] {}, false, false, true, false},  // still held
        {[&] { input.HoldKey(Key::Space, false); }, false, false, false, true},
        {[] {}, false, false, false, false},
        {[&] { input.PressKey(Key::Space); }, true, false, false, false},  // a suspended frame shows nothing
    };
    int n = 0;
    for (const auto& f : frames) {
        f.before();
        input.BeginFrame(f.suspended);
        EXPECT_EQ(input.GetKeyDown(Key::Space), f.down) << "frame " << n;
        EXPECT_EQ(input.GetKey(Key::Space), f.key) << "frame " << n;
        EXPECT_EQ(input.GetKeyUp(Key::Space), f.up) << "frame " << n;
        ++n;
    }
}

// The mouse as the window and play scripts feed it: a button goes down, is held, and comes up.
TEST(InputKeys, AMouseButtonGoesDownIsHeldAndComesUpWithItsPosition) {
    Input input;
    const struct {
        bool held;
        bool down, button, up;
    } frames[] = {
        {true, true, true, false},
        {true, false, true, false},
        {false, false, false, true},
        {false, false, false, false},
    };
    int n = 0;
    for (const auto& f : frames) {
        input.SetMouse({10.0f + n, 20}, 0, f.held);
        input.BeginFrame();
        EXPECT_EQ(input.GetMouseButtonDown(0), f.down) << "frame " << n;
        EXPECT_EQ(input.GetMouseButton(0), f.button) << "frame " << n;
        EXPECT_EQ(input.GetMouseButtonUp(0), f.up) << "frame " << n;
        EXPECT_FALSE(input.GetMouseButton(1));
        EXPECT_EQ(input.MousePosition().x, 10.0f + n);
        ++n;
    }
    EXPECT_FALSE(input.GetMouseButton(-1));
    EXPECT_FALSE(input.GetMouseButton(3));  // no such button
    input.SetMouse({0, 0}, 0, true);
    input.BeginFrame(true);
    EXPECT_FALSE(input.GetMouseButtonDown(0));  // a suspended frame shows nothing
}

}  // namespace
}  // namespace carpark
