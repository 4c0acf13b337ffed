/*
 * One request runs a chain: the panel is shown, a clip is picked, prepared and started, and only
 * then does the scene load begin, with its activation held back. The bar follows the load, and a
 * last wait lasts until playback stops. A missing clip or a preparation that takes too long ends
 * only the video step, and the load goes on without it.
 */
#include "flow/loading_screen_with_video.h"

#include <algorithm>

#include "platform/media/resources.h"

namespace carpark {

namespace {
constexpr const char* kNoVideo = "Video not found or VideoPlayer missing.";
}

void LoadingScreenWithVideo::OnStarted() {
    if (loadingPanel) loadingPanel->SetActive(false);
}

void LoadingScreenWithVideo::StartSceneLoad() {
    if (isLoading_) return;
    StartSequence(LoadSceneAsync());
    isLoading_ = true;
}

Sequence LoadingScreenWithVideo::PlayVideo() {
    // An empty clip list has nothing to draw from: load without video.
    if (videoClips.empty()) {
        engine().log.Warning(kNoVideo);
        co_return;
    }
    const std::string& name = videoClips[engine().random.Range(0, static_cast<int>(videoClips.size()))];
    engine().log.Info("Loading video: " + name);
    auto clip = engine().System<Resources>().LoadVideoClip("Videos/" + name);
    if (!clip || !videoPlayer) {
        engine().log.Warning(kNoVideo);
        co_return;
    }
    videoPlayer->clip = clip;
    videoPlayer->isLooping = false;
    videoPlayer->audioOutputMode = VideoAudioOutputMode::None;
    videoPlayer->Prepare();
    // Unscaled, so the limit still runs out at a time scale of 0: preparing from second 5 gives up
    // at second 15.
    double giveUp = engine().time.unscaledTime + kPrepareTimeout;
    while (videoPlayer && !videoPlayer->isPrepared()) {
        if (engine().time.unscaledTime >= giveUp - Time::kEpsilon) {
            engine().log.Warning(kNoVideo);
            co_return;
        }
        co_await NextFrame();
    }
    if (videoPlayer) videoPlayer->Play();
}

Sequence LoadingScreenWithVideo::LoadSceneAsync() {
    if (loadingPanel) loadingPanel->SetActive(true);
    co_await PlayVideo();

    auto load = engine().LoadSceneAsync(sceneNameToLoad);
    if (!load) co_return;
    load->allowSceneActivation = false;
    // With activation held back, 0.9 counts as fully loaded, so the bar is scaled to it: a
    // progress of 0.45 fills half.
    while (load->progress() < 0.9f) {
        if (loadingBar) loadingBar->SetValue(std::clamp(load->progress() / 0.9f, 0.0f, 1.0f));
        co_await NextFrame();
    }
    while (videoPlayer && videoPlayer->isPlaying()) co_await NextFrame();
    load->allowSceneActivation = true;
}

}  // namespace carpark
