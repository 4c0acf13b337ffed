/*
 * Keeps the playing, paused or stopped state of one sound and its position in the clip.
 * Registering hands the source to the MediaSystem, whose call to Advance once per frame moves the
 * position, ends or loops the clip and starts a delayed awake playback. Playing and paused are
 * never both set.
 */
#include "platform/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/media/media_system.h"

namespace carpark {

void AudioSource::Register() {
    if (registered_) return;
    registered_ = true;
    engine().System<MediaSystem>().Add(*this);
}

void AudioSource::OnAttached() {
    Register();
    if (!playOnAwake || !clip) return;
    if (isActiveAndEnabled())
        Play();
    else
        awakePending_ = true;  // plays when its object is first found active
}

void AudioSource::OnDestroyed() {
    if (!registered_) return;
    if (auto* media = engine().FindSystem<MediaSystem>()) media->Remove(*this);
    registered_ = false;
}

void AudioSource::Play() {
    awakePending_ = false;
    if (!isActiveAndEnabled()) {
        engine().log.Warning("Can not play a disabled audio source");
        return;
    }
    Register();
    if (!clip) {
        Stop();
        return;
    }
    // Only a pause of the same clip resumes; with another clip assigned, the code below starts
    // that one from 0.
    if (paused_ && clip == current_) {
        UnPause();
        return;
    }
    current_ = clip;
    time_ = 0;
    playing_ = true;
    paused_ = false;
    startFrame_ = engine().frame();
    ++playCount_;
}

void AudioSource::Stop() {
    awakePending_ = false;
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
    startFrame_ = engine().frame();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        engine().log.Warning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!isActiveAndEnabled()) {
        engine().log.Warning("Can not play a disabled audio source");
        return;
    }
    oneShots_.push_back({std::move(oneShot), volumeScale, engine().time.unscaledTime});
}

void AudioSource::Advance(float unscaledDelta) {
    if (awakePending_ && isActiveAndEnabled()) Play();
    if (!playing_ && !paused_) return;
    // A source whose object went inactive, or which was disabled, stops as it would when removed.
    if (clip != current_ || !isActiveAndEnabled()) {
        // This also ends a paused source, so its kept position is lost once the clip is swapped or
        // the object goes inactive.
        Stop();
        return;
    }
    if (paused_ || startFrame_ >= engine().frame()) return;
    time_ += static_cast<double>(unscaledDelta) * std::max(0.0f, pitch);
    double length = current_->length;
    if (time_ < length - Time::kEpsilon) return;
    if (loop && length > 0) {
        // Whole lengths are dropped at once: at 4.5 in a 2 second clip, two go and 0.5 remains.
        // The epsilon can count a length not quite full, which leaves a tiny negative that the
        // next line lifts to 0.
        time_ -= length * std::floor((time_ + Time::kEpsilon) / length);
        if (time_ < 0) time_ = 0;
    } else {
        Stop();
    }
}

}  // namespace carpark
