/*
 * Checks that the log clearing stays scheduled however often it has run, and that neither it nor
 * the link component writes to the log.
 */
#include <gtest/gtest.h>

#include "flow/clear_debug_logs.h"
#include "flow/open_link.h"
#include "platform/core/engine.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

TEST(InertBehaviours, ClearDebugLogsKeepsItsEmptyClearingScheduledAndOpenLinkDoesNothing) {
    Engine engine;
    ClearDebugLogs* clear = nullptr;
    engine.scenes().Register("Scene", [&](SceneBuilder& s) {
        clear = &s.Object("Logs").Add<ClearDebugLogs>();
        clear->clearInterval = 0.5f;
        s.Object("Link").Add<OpenLink>();
    });
    engine.LoadScene("Scene");
    engine.RunFrames(2, kDt);
    // The builder fills this pointer, so the test must stop here if the scene was not built.
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->IsInvoking(&ClearDebugLogs::ClearLogs));
    engine.RunSeconds(3, kDt);  // six clearings
    EXPECT_TRUE(clear->IsInvoking(&ClearDebugLogs::ClearLogs));
    EXPECT_TRUE(engine.log.Lines().empty());
}

}  // namespace
}  // namespace carpark
