#pragma once
// Clips shipped with the game, by resource path ("Videos/loading1"). The game registers them at
// start-up; they live as long as the engine.
#include <map>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/audio_clip.h"
#include "platform/media/video_clip.h"

namespace carpark {

class Resources : public HostSystem {
public:
    explicit Resources(Engine&) {}

    void AddVideoClip(std::string path, std::shared_ptr<VideoClip> clip) { videos_[std::move(path)] = std::move(clip); }
    // Exact path; none when nothing is stored there.
    std::shared_ptr<VideoClip> LoadVideoClip(const std::string& path) const { return Find(videos_, path); }

private:
    template <class T>
    static std::shared_ptr<T> Find(const std::map<std::string, std::shared_ptr<T>, std::less<>>& m,
                                   const std::string& path) {
        auto it = m.find(path);
        return it == m.end() ? nullptr : it->second;
    }
    std::map<std::string, std::shared_ptr<VideoClip>, std::less<>> videos_;
};

}  // namespace carpark
