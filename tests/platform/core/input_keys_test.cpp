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

}  // namespace
}  // namespace carpark
