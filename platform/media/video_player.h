#pragma once
// Plays a video clip on the host's own clock (unscaled time). A clip must be prepared before it
// plays; preparation takes the clip's prepareTime and always completes in a later frame, raising
// prepareCompleted. The current frame is available as texture() once prepared.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/media/texture.h"
#include "platform/media/video_clip.h"

namespace carpark {

enum class VideoRenderMode { CameraFarPlane, CameraNearPlane, RenderTexture, MaterialOverride, APIOnly };
enum class VideoAudioOutputMode { None, AudioSource, Direct };

class VideoPlayer : public Component {
public:
    std::shared_ptr<VideoClip> clip;  // assigning another clip stops and unprepares the player
    bool isLooping = false;
    bool playOnAwake = false;  // plays once the object is created and active
    VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;

    // Raised once per completed preparation, with the player that prepared.
    Event<VideoPlayer&> prepareCompleted;
    // Raised when playback reaches the clip's end: looping starts again from the beginning and
    // keeps playing; otherwise playback stops there.
    Event<VideoPlayer&> loopPointReached;

    void Prepare();  // nothing when already prepared or preparing this clip, or without a clip
    // Plays from the current position; prepares first when needed and begins once prepared.
    void Play();
    void Pause();  // keeps the position; cancels a play that waits for preparation
    void Stop();   // stops, goes back to the start and drops the preparation and the texture

    bool isPrepared() const;
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    double length() const { return clip ? clip->length : 0; }
    const Texture* texture() const { return texture_.get(); }

    void OnAttached() override;
    void OnDestroyed() override;

private:
    friend class MediaSystem;
    enum class State { Idle, Preparing, Prepared };
    void Register();
    void Advance(float unscaledDelta);

    std::shared_ptr<VideoClip> loaded_;  // the clip being prepared or prepared
    State state_ = State::Idle;
    double prepareElapsed_ = 0;
    long long prepareFrame_ = -1;  // preparation and playback count from the frame after they began
    long long playFrame_ = -1;
    bool playRequested_ = false;
    bool playing_ = false;
    bool awakePending_ = false;
    bool registered_ = false;
    double time_ = 0;
    std::unique_ptr<Texture> texture_;
};

}  // namespace carpark
