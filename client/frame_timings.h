#pragma once
// What `carpark play --bench` reports: how long each frame took and how much it drew.
#include <string>
#include <vector>

namespace carpark::client {

class FrameTimings {
public:
    void Add(double milliseconds, long drawCalls, long triangles);
    int frames() const { return static_cast<int>(times_.size()); }
    // Nearest rank over the frames so far: 0.5 is the median; 0 with no frames.
    double Percentile(double fraction) const;
    // One line: frames, frames a second over `seconds`, the median, 95th and 99th percentile
    // frame times, and draw calls and triangles a frame (means).
    std::string Line(double seconds) const;

private:
    std::vector<double> times_;
    double drawCalls_ = 0, triangles_ = 0;
};

}  // namespace carpark::client
