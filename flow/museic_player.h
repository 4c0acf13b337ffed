#pragma once
// A playlist player: plays its clips one after another on a source of its own, wrapping round at
// the end, with next, previous and play/pause for the scene's buttons.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/audio_source.h"

namespace carpark {

class MuseicPlayer : public Behaviour {
public:
    std::vector<std::shared_ptr<AudioClip>> musicTracks;

    void PlayMusic();
    void NextTrack();
    void PreviousTrack();
    void PlayPauseToggle();

    int trackIndex() const { return currentTrackIndex; }
    AudioSource* source() const { return audioSource.get(); }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<AudioSource> audioSource;
    int currentTrackIndex = 0;
};

}  // namespace carpark
