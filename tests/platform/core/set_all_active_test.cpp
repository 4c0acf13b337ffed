#include "platform/core/set_all_active.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace carpark {
namespace {

TEST(SetAllActive, SwitchesEveryLiveEntryAndSkipsEmptyAndDestroyedOnes) {
    Engine engine;
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b");
    SceneObject& gone = engine.CreateObject("gone");
    const std::vector<Ref<SceneObject>> list = {a, nullptr, gone, b};
    engine.Destroy(gone);
    engine.Frame(1.0f / 60.0f);  // destruction is carried out at the end of the frame
    ASSERT_FALSE(list[2]);

    SetAllActive(list, false);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    SetAllActive(list, true);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
}

}  // namespace
}  // namespace carpark
