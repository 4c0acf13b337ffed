/*
 * Checks the percentiles of collected frame times and the summary line built from them.
 */
#include "client/frame_timings.h"

#include <gtest/gtest.h>

namespace carpark::client {

TEST(FrameTimings, PercentilesAreNearestRanks) {
    FrameTimings t;
    EXPECT_EQ(t.Percentile(0.5), 0) << "no frames";
    // 1..100 ms in a shuffled order.
    for (int i = 0; i < 100; ++i) t.Add((i * 37) % 100 + 1, 0, 0);
    // The rank is rounded up and is at least 1, so 0.001 of 100 frames still gives the first.
    struct Case {
        double fraction, ms;
    } cases[] = {{0.5, 50}, {0.95, 95}, {0.99, 99}, {1.0, 100}, {0.0, 1}, {0.001, 1}};
    for (const Case& c : cases) EXPECT_EQ(t.Percentile(c.fraction), c.ms) << c.fraction;
}

TEST(FrameTimings, TheLineGivesRatesAndMeansAFrame) {
    FrameTimings t;
    t.Add(10, 100, 2000);
    t.Add(20, 300, 4000);
    // The rate is 2 frames over the 0.5 seconds passed in, not over the 30 ms of frame times.
    EXPECT_EQ(t.Line(0.5),
              "bench: 2 frames, 4.0 frames a second, frame median 10.00 ms, 95th 20.00 ms, 99th 20.00 ms, "
              "200 draw calls and 3000 triangles a frame");
}

}  // namespace carpark::client
