// The on-screen driving controls of every driving scene: thumb-sized in the bottom corners, and
// nothing of the interface over them or in their way.
#include <gtest/gtest.h>

#include <string>

#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

constexpr Vector2 kWindow{1280, 720};
const char* const kControls[] = {"SteerLeft", "SteerRight", "BrakePedal", "GasPedal"};

struct TouchControlsLayout : ::testing::TestWithParam<const char*> {
    Engine engine;
    TouchControlsLayout() {
        RegisterGame(engine);
        engine.LoadScene(GetParam());
        engine.RunFrames(2, kDt);
    }
};

TEST_P(TouchControlsLayout, TheControlsAreThumbSizedInTheBottomCornersAndNothingCoversThem) {
    for (const char* name : kControls) {
        SCOPED_TRACE(name);
        SceneObject* control = engine.Find(name);
        ASSERT_NE(control, nullptr);
        Rect r = *WindowRect(*control, kWindow);
        EXPECT_GE(r.width, 120);
        EXPECT_GE(r.height, 120);
        EXPECT_GE(r.y, 720 * 0.6f);  // in the bottom band
        bool pedal = std::string(name).find("Pedal") != std::string::npos;
        EXPECT_EQ(r.center().x > 640, pedal) << "pedals right, steering left";
        // A finger anywhere on it reaches it, not something drawn over it.
        for (Vector2 p : {r.center(), Vector2{r.x + 4, r.y + 4}, Vector2{r.x + r.width - 4, r.y + r.height - 4}})
            EXPECT_EQ(WidgetAt(engine, p, kWindow), control) << p.x << "," << p.y;
        // And no other control of the interface lies within reach of the thumb on it.
        for (SceneObject* o : InterfaceDrawOrder(engine)) {
            if (o == control || o->transform().IsChildOf(control->transform())) continue;
            if (!o->Get<Selectable>() && !o->Get<Image>()) continue;
            Rect other = *WindowRect(*o, kWindow);
            if (other.width >= kWindow.x && other.height >= kWindow.y) continue;  // a full-window layer
            EXPECT_FALSE(r.Overlaps(other)) << o->name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DrivingScenes, TouchControlsLayout,
                         ::testing::Values("Day_Scene", "Scene_Morning", "Scene_Afternoon", "Scene_Clear weather",
                                           "Scene_Rainy", "scene_overcast"));

}  // namespace
}  // namespace carpark
