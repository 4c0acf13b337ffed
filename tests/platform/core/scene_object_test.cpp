#include "platform/core/scene_object.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace carpark {
namespace {

struct Part : Component {};

TEST(SceneObjectGetOrAdd, AddsOnceKeepsTheExistingOneAndReplacesOneBeingDestroyed) {
    Engine engine;
    SceneObject& o = engine.CreateObject("o");
    Part& first = o.GetOrAdd<Part>();
    EXPECT_EQ(&o.GetOrAdd<Part>(), &first);
    EXPECT_EQ(o.components().size(), 1u);

    // A component marked for destruction no longer counts, as for Get.
    engine.Destroy(first);
    Part& second = o.GetOrAdd<Part>();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(o.Get<Part>(), &second);
}

}  // namespace
}  // namespace carpark
