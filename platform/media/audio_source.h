#pragma once
// Plays an audio clip on the host's own clock (unscaled time), so pausing the game does not pause it.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/media/audio_clip.h"

namespace carpark {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;  // assigning another clip stops the one playing
    float volume = 1;
    float pitch = 1;  // playback speed; 0 or less holds the position
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays the clip once the object is created and active

    // From the start; a paused source resumes where it was. Refused, with a warning, on a disabled
    // source or an inactive object.
    void Play();
    void Stop();   // back to the start
    void Pause();  // keeps the position
    void UnPause();
    // Plays the clip once over whatever plays; it does not change isPlaying or time.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Position in the clip in seconds; 0 when stopped or after the clip played to its end.
    float time() const { return static_cast<float>(time_); }

    // What was played, for tests and the window client.
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        double at = 0;  // unscaled seconds
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    int playCount() const { return playCount_; }  // playbacks started from the beginning

    void OnAttached() override;
    void OnDestroyed() override;

private:
    friend class MediaSystem;
    void Register();
    void Advance(float unscaledDelta);

    std::shared_ptr<AudioClip> current_;  // the clip the position belongs to
    bool playing_ = false;
    bool paused_ = false;
    bool awakePending_ = false;
    bool registered_ = false;
    double time_ = 0;
    long long startFrame_ = -1;  // a playback advances from the frame after it started
    int playCount_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace carpark
