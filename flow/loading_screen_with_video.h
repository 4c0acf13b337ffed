#pragma once
// Plays a random loading video while a fixed scene loads, fills the bar, and lets the scene in
// once the load is ready and the video has ended.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/video_player.h"
#include "platform/ui/slider.h"

namespace carpark {

class LoadingScreenWithVideo : public Behaviour {
public:
    std::string sceneNameToLoad;
    Ref<SceneObject> loadingPanel;
    Ref<Slider> loadingBar;
    Ref<VideoPlayer> videoPlayer;
    std::vector<std::string> videoClips;

    // A clip that never becomes prepared stops holding the load after this long (unscaled).
    static constexpr double kPrepareTimeout = 10;

    void StartSceneLoad();
    bool isLoading() const { return isLoading_; }

    void OnStarted() override;

private:
    Sequence LoadSceneAsync();
    Sequence PlayVideo();
    bool isLoading_ = false;
};

}  // namespace carpark
