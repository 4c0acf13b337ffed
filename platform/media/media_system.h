#pragma once
// Advances every audio source and video player on the host's unscaled clock, once per frame
// (frame step 2), so headless runs never wait for the wall clock and a paused game still plays media.
#include <vector>

#include "platform/core/engine.h"

namespace carpark {

class AudioSource;
class VideoPlayer;

class MediaSystem : public HostSystem {
public:
    explicit MediaSystem(Engine& engine) : engine_(engine) {}

    void OnTime(float unscaledDelta) override;

    // Sources and players register themselves.
    void Add(AudioSource& source) { sources_.push_back(&source); }
    void Add(VideoPlayer& player) { players_.push_back(&player); }
    void Remove(AudioSource& source);
    void Remove(VideoPlayer& player);

    // True while an enabled audio listener on an active object hears the scene.
    bool Audible() const;

private:
    Engine& engine_;
    std::vector<AudioSource*> sources_;
    std::vector<VideoPlayer*> players_;
};

}  // namespace carpark
