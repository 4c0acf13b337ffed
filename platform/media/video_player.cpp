/*
 * Takes a clip from idle through preparing to prepared, then runs its position forward. The public
 * calls set the state; the MediaSystem's call to Advance each frame does the waiting, the moving
 * and the raising of events. A Play that comes too early leaves a request behind, which Advance
 * honours when preparation ends.
 */
#include "platform/media/video_player.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/media/media_system.h"

namespace carpark {

void VideoPlayer::Register() {
    if (registered_) return;
    registered_ = true;
    engine().System<MediaSystem>().Add(*this);
}

void VideoPlayer::OnAttached() {
    Register();
    if (!playOnAwake || !clip) return;
    if (object().activeInHierarchy())
        Play();
    else
        awakePending_ = true;
}

void VideoPlayer::OnDestroyed() {
    if (!registered_) return;
    if (auto* media = engine().FindSystem<MediaSystem>()) media->Remove(*this);
    registered_ = false;
}

// Swapping the clip makes this false at once, before Advance has noticed the change and stopped
// the player.
bool VideoPlayer::isPrepared() const { return state_ == State::Prepared && loaded_ == clip; }

void VideoPlayer::Prepare() {
    Register();
    if (!clip) return;
    if (loaded_ == clip && state_ != State::Idle) return;
    loaded_ = clip;
    state_ = State::Preparing;
    prepareElapsed_ = 0;
    prepareFrame_ = engine().frame();
    playing_ = false;
    time_ = 0;
    texture_.reset();
}

void VideoPlayer::Play() {
    awakePending_ = false;
    Register();
    if (!clip) return;
    if (!isPrepared()) {
        // Prepare returns early when this clip is already being prepared, and the request still
        // stands.
        playRequested_ = true;
        Prepare();
        return;
    }
    if (playing_) return;
    if (time_ >= length() - Time::kEpsilon) time_ = 0;  // played to its end: from the start again
    playing_ = true;
    playFrame_ = engine().frame();
}

void VideoPlayer::Pause() {
    awakePending_ = false;
    playRequested_ = false;
    playing_ = false;
}

void VideoPlayer::Stop() {
    awakePending_ = false;
    playRequested_ = false;
    playing_ = false;
    time_ = 0;
    state_ = State::Idle;
    loaded_.reset();
    prepareElapsed_ = 0;
    texture_.reset();
}

void VideoPlayer::Advance(float unscaledDelta) {
    if (awakePending_ && object().activeInHierarchy() && !object().destroying()) Play();
    if (state_ != State::Idle && loaded_ != clip) {
        Stop();
        return;
    }
    long long frame = engine().frame();
    if (state_ == State::Preparing) {
        if (loaded_->neverPrepares || prepareFrame_ >= frame) return;
        prepareElapsed_ += unscaledDelta;
        // With a prepareTime of 0.05 and frames of 1/60 second, the third counted frame completes
        // it; the epsilon forgives a sum that rounding left slightly short.
        if (prepareElapsed_ < loaded_->prepareTime - Time::kEpsilon) return;
        state_ = State::Prepared;
        texture_ = std::make_unique<Texture>(loaded_->name, loaded_->width, loaded_->height);
        if (playRequested_) {
            playRequested_ = false;
            playing_ = true;
            playFrame_ = frame;
        }
        // The state is final before listeners run, so a listener may stop or replay the player.
        prepareCompleted.Invoke(*this);
        return;
    }
    if (!playing_ || playFrame_ >= frame) return;
    time_ += unscaledDelta;
    double len = loaded_->length;
    if (time_ < len - Time::kEpsilon) return;
    if (isLooping) {
        // A length of 0 would divide by zero, so the position is simply held at 0.
        time_ = len > 0 ? time_ - len * std::floor((time_ + Time::kEpsilon) / len) : 0;
        if (time_ < 0) time_ = 0;
    } else {
        time_ = len;
        playing_ = false;
    }
    // Raised once however many lengths the frame spanned, and last, so a listener sees the settled
    // state.
    loopPointReached.Invoke(*this);
}

}  // namespace carpark
