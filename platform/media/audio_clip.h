#pragma once
// A sound shipped with the game.
#include <memory>
#include <string>

namespace carpark {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
};

inline std::shared_ptr<AudioClip> MakeAudioClip(std::string name, float length) {
    return std::make_shared<AudioClip>(AudioClip{std::move(name), length});
}

}  // namespace carpark
