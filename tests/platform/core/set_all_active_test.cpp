#include "platform/core/set_all_active.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

TEST(SetAllActive, SwitchesEveryLiveEntryAndSkipsEmptyAndDestroyedOnes) {
    Engine engine;
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b");
    SceneObject& gone = engine.CreateObject("gone");
    const std::vector<Ref<SceneObject>> list = {a, nullptr, gone, b};
    engine.Destroy(gone);
    engine.Frame(kDt);  // destruction is carried out at the end of the frame
    ASSERT_FALSE(list[2]);

    SetAllActive(list, false);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    SetAllActive(list, true);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
}

struct Part : Behaviour {};

// A list of components switches the components themselves (enabled) or the objects that hold
// them (active); the component's own flag and its object's are independent.
TEST(SetAllActive, ComponentListsSwitchTheirComponentsOrTheirObjectsAndSkipEmptyAndDestroyedOnes) {
    Engine engine;
    Part& a = engine.CreateObject("a").Add<Part>();
    Part& b = engine.CreateObject("b").Add<Part>();
    Part& gone = engine.CreateObject("gone").Add<Part>();
    const std::vector<Ref<Part>> list = {a, nullptr, gone, b};
    engine.Destroy(gone);
    engine.Frame(kDt);
    ASSERT_FALSE(list[2]);

    SetAllEnabled(list, false);
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(b.enabled());
    EXPECT_TRUE(a.object().activeSelf());

    SetAllActive(list, false);
    EXPECT_FALSE(a.object().activeSelf());
    EXPECT_FALSE(b.object().activeSelf());
    SetAllActive(list, true);
    EXPECT_TRUE(b.object().activeSelf());
    EXPECT_FALSE(b.enabled());

    const std::vector<Behaviour*> found = {&a, &b};  // as returned by a lookup by class name
    SetAllEnabled(found, true);
    EXPECT_TRUE(a.enabled());
    EXPECT_TRUE(b.enabled());
}

}  // namespace
}  // namespace carpark
