#include "platform/media/media_system.h"

#include <algorithm>

#include "platform/media/audio_listener.h"
#include "platform/media/audio_source.h"
#include "platform/media/video_player.h"

namespace carpark {

void MediaSystem::OnTime(float unscaledDelta) {
    // Index loops: a listener may create players or sources, which join from the next frame.
    size_t n = sources_.size();
    for (size_t i = 0; i < n; ++i)
        if (sources_[i]) sources_[i]->Advance(unscaledDelta);
    n = players_.size();
    for (size_t i = 0; i < n; ++i)
        if (players_[i]) players_[i]->Advance(unscaledDelta);
}

void MediaSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }
void MediaSystem::Remove(VideoPlayer& player) { std::erase(players_, &player); }

bool MediaSystem::Audible() const {
    for (AudioListener* l : engine_.FindAll<AudioListener>())
        if (l->enabled()) return true;
    return false;
}

}  // namespace carpark
