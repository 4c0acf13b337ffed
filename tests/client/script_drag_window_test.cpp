// A play script's `drag` in the window works the window's own mouse: the slider ends where a
// mouse drag along the same line leaves it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/play_script.h"
#include "client/client.h"
#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer.h"
#include "platform/ui/slider.h"
#include "tests/client/game_window.h"
#include "tests/client/xvfb.h"
#include "tests/support/frame_time.h"

namespace carpark::client {
namespace {

TEST(ScriptDragWindow, ADraggedSliderEndsWhereTheMouseLeavesIt) {
    REQUIRE_XVFB();
    GameWindow g("Garage");
    ASSERT_TRUE(g.client) << g.error;
    ClickObject(*g.engine.Find("Customize"));
    g.Frames(3);
    Slider& metallic = *g.engine.Find("MetallicSlider")->Get<Slider>();

    std::vector<ScriptCommand> script;
    std::string error;
    ASSERT_TRUE(ParseScript("drag MetallicSlider 0.1 0.5 0.8 0.5\n", &script, &error)) << error;
    std::ostringstream out;
    ScriptPlayer player(g.engine, script, out);
    player.UsePointer(g.client->pointer());
    // RunDue goes ahead of each frame, so the drag advances as frames pass; the nine below must be
    // enough to end it, which Finished confirms.
    g.client->beforeFrame = [&player] { player.RunDue(); };
    g.Frames(9);
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(out.str(), "");
    const float scripted = metallic.value();
    // The hook holds the local player by reference; once cleared, the script has no part in the
    // mouse drag below.
    g.client->beforeFrame = nullptr;

    // Back to zero, so the last comparison cannot pass on the value the script left behind.
    metallic.SetValue(0);
    Rect r = *WindowRect(metallic.object(), {1280, 720});
    const int y = static_cast<int>(r.y + r.height / 2);
    auto push = [&](Uint32 type, float fx) {
        SDL_Event e{};
        e.type = type;
        int x = static_cast<int>(r.x + fx * r.width);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL keeps windowID at the same place in motion and button events, so this one assignment
        // serves both kinds.
        e.button.windowID = SDL_GetWindowID(g.client->window().sdl());
        SDL_PushEvent(&e);
        // One frame per event, so the client meets the press, the moves and the release in turn
        // and not all within a single frame.
        g.Frames(1);
    };
    push(SDL_MOUSEBUTTONDOWN, 0.1f);
    push(SDL_MOUSEMOTION, 0.45f);
    push(SDL_MOUSEMOTION, 0.8f);
    push(SDL_MOUSEBUTTONUP, 0.8f);
    g.Frames(1);

    EXPECT_NEAR(scripted, 0.8f, 1e-4f);
    // Cutting x to an integer loses less than one pixel, which is less than 1 / r.width of the
    // slider's length: on a slider 200 pixels wide the tolerance is 0.005.
    EXPECT_NEAR(metallic.value(), scripted, 1.0f / r.width);  // the mouse lands on whole pixels
}

}  // namespace
}  // namespace carpark::client
