/*
 * Gathers the time and drawing work of each frame and sums them up as one line of text. Times are
 * kept one by one because percentiles need them all, while draw calls and triangles are only
 * totalled, then divided by the frame count.
 */
#include "client/frame_timings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace carpark::client {

void FrameTimings::Add(double milliseconds, long drawCalls, long triangles) {
    times_.push_back(milliseconds);
    drawCalls_ += static_cast<double>(drawCalls);
    triangles_ += static_cast<double>(triangles);
}

double FrameTimings::Percentile(double fraction) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    // The rank counts from 1: for the median of 5 frames, 2.5 rounds up to 3, which is index 2.
    auto rank = static_cast<size_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size())));
    size_t at = std::min(sorted.size() - 1, rank > 0 ? rank - 1 : 0);
    // Reorders its input, hence the copy: times_ keeps its order.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
    return sorted[at];
}

std::string FrameTimings::Line(double seconds) const {
    // At least 1, so that with no frames the means print as 0.
    double n = std::max(1, frames());
    char line[256];
    std::snprintf(line, sizeof line,
                  "bench: %d frames, %.1f frames a second, frame median %.2f ms, 95th %.2f ms, 99th %.2f ms, "
                  "%.0f draw calls and %.0f triangles a frame",
                  frames(), seconds > 0 ? frames() / seconds : 0.0, Percentile(0.5), Percentile(0.95), Percentile(0.99),
                  drawCalls_ / n, triangles_ / n);
    return line;
}

}  // namespace carpark::client
