#pragma once
// A video shipped with the game, with the controls tests use to script its preparation.
#include <memory>
#include <string>

namespace carpark {

struct VideoClip {
    std::string name;
    double length = 0;  // seconds
    int width = 1280;
    int height = 720;
    // Seconds of the host's clock a player needs to prepare the clip (3 frames at 60 frames a second).
    double prepareTime = 0.05;
    bool neverPrepares = false;  // a clip that cannot be decoded: preparation never completes
};

inline std::shared_ptr<VideoClip> MakeVideoClip(std::string name, double length) {
    auto clip = std::make_shared<VideoClip>();
    clip->name = std::move(name);
    clip->length = length;
    return clip;
}

}  // namespace carpark
