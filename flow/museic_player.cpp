#include "flow/museic_player.h"

namespace carpark {

void MuseicPlayer::OnStarted() {
    auto& source = object().Add<AudioSource>();
    source.loop = false;
    source.playOnAwake = false;
    audioSource = source;
    PlayMusic();
}

void MuseicPlayer::PlayMusic() {
    if (musicTracks.empty() || !audioSource) return;
    // From the start, also when the same clip stands paused (a playlist of one).
    audioSource->Stop();
    audioSource->clip = musicTracks[currentTrackIndex];
    audioSource->Play();
}

void MuseicPlayer::OnFrame() {
    // A source whose clip has ended stands stopped at 0; a paused one keeps its position.
    if (audioSource && !audioSource->isPlaying() && audioSource->time() == 0) NextTrack();
}

void MuseicPlayer::NextTrack() {
    if (musicTracks.empty()) return;
    currentTrackIndex = static_cast<int>((static_cast<size_t>(currentTrackIndex) + 1) % musicTracks.size());
    PlayMusic();
}

void MuseicPlayer::PreviousTrack() {
    if (musicTracks.empty()) return;
    currentTrackIndex = currentTrackIndex - 1 < 0 ? static_cast<int>(musicTracks.size()) - 1 : currentTrackIndex - 1;
    PlayMusic();
}

void MuseicPlayer::PlayPauseToggle() {
    if (!audioSource) return;
    if (audioSource->isPlaying())
        audioSource->Pause();
    else
        audioSource->Play();
}

}  // namespace carpark
