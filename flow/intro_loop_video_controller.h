#pragma once
// Plays the intro video in an endless loop until the start button leaves for the next scene.
#include <string>

#include "platform/core/engine.h"
#include "platform/media/video_player.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"

namespace carpark {

class IntroLoopVideoController : public Behaviour {
public:
    Ref<VideoPlayer> videoPlayer;
    Ref<RawImage> rawImage;
    Ref<Button> startButton;
    std::string nextSceneName = "MainMenu";

    void LoadNextScene();

    void OnStarted() override;
};

}  // namespace carpark
