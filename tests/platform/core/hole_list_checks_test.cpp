#include <gtest/gtest.h>

#include <memory>

#include "platform/core/hole_list.h"

namespace carpark {
namespace {

using Slots = HoleList<std::unique_ptr<ListSlot>>;

ListSlot& SlotOf(const std::unique_ptr<ListSlot>& p) { return *p; }

void TakeTwice() {
    Slots list;
    ListSlot slot;
    list.Add(std::make_unique<ListSlot>(0), slot);
    ListSlot copy = slot;
    list.Take(slot);
    list.Take(copy);
}

void CompactWhileWalking() {
    Slots list;
    ListSlot a;
    ListSlot b;
    list.Add(std::make_unique<ListSlot>(0), a);
    list.Add(std::make_unique<ListSlot>(1), b);
    list.Take(a);
    for (const auto& entry : list.Walking()) {
        (void)entry;
        list.Compact(SlotOf);
    }
}

// Debug builds stop at a broken use of a hole list; release builds leave the checks out.
TEST(HoleListChecks, ASlotTakenTwiceOrACompactDuringAWalkStopsTheProgram) {
    if (!CARPARK_CHECKS) GTEST_SKIP() << "the host's invariant checks are off in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(TakeTwice(), "a HoleList slot taken twice");
    EXPECT_DEATH(CompactWhileWalking(), "a HoleList compacted while it is walked");
}

TEST(HoleListChecks, AWalkThatHasEndedLetsTheListCompact) {
    Slots list;
    ListSlot a;
    ListSlot b;
    list.Add(std::make_unique<ListSlot>(0), a);
    list.Add(std::make_unique<ListSlot>(1), b);
    *list[1] = b;
    list.Take(a);
    int seen = 0;
    for (const auto& entry : list.Walking()) seen += entry ? 1 : 0;
    EXPECT_EQ(seen, 1);
    list.Compact(SlotOf);
    EXPECT_EQ(list.extent(), 1u);
    EXPECT_EQ(*list[0], 0u);  // the slot field of the entry that moved now names its new place
}

}  // namespace
}  // namespace carpark
