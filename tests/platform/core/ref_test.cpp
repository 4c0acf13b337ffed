#include "platform/core/ref.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

struct Part : Behaviour {};

// Handles share one record with their target, counted by hand: every way of copying, moving and
// dropping them must leave the record alive exactly as long as someone holds it (the sanitized
// build reports a leak or a use after free).
TEST(RefTest, CopiesMovesAndAssignmentsAllSeeTheTargetGo) {
    Engine engine;
    SceneObject& o = engine.CreateObject("o");
    Part& part = o.Add<Part>();

    Ref<Part> a(part);
    Ref<Part> copy(a);
    Ref<Part> moved(std::move(copy));
    Ref<Part> assigned;
    assigned = a;
    const Ref<Part>& alias = assigned;
    assigned = alias;  // assigning a handle to itself keeps it
    Ref<Component> base(a);
    std::vector<Ref<Part>> many(100, a);
    many.erase(many.begin(), many.begin() + 50);
    EXPECT_FALSE(copy);
    for (const Ref<Part>* r : {&a, &moved, &assigned}) EXPECT_EQ(r->get(), &part);
    EXPECT_EQ(base.get(), &part);
    EXPECT_TRUE(a == moved);

    engine.Destroy(o);
    engine.Frame(kDt);
    for (const Ref<Part>* r : {&a, &moved, &assigned, &many.back()}) EXPECT_FALSE(*r);
    EXPECT_FALSE(base);
    EXPECT_TRUE(a == nullptr);

    // A handle made from a dead one is empty; dropping the last one frees the record.
    Ref<Component> late(a);
    EXPECT_FALSE(late);
    a = nullptr;
    many.clear();
}

}  // namespace
}  // namespace carpark
