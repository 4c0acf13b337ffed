/*
 * The player draws to no target of its own; its texture is handed to the raw image once
 * preparation completes.
 */
#include "flow/intro_loop_video_controller.h"

namespace carpark {

void IntroLoopVideoController::OnStarted() {
    videoPlayer->renderMode = VideoRenderMode::APIOnly;
    videoPlayer->isLooping = true;
    videoPlayer->Play();
    Ref<RawImage> image = rawImage;
    // Holds the image as a Ref, so a completion that arrives after the image is gone does nothing.
    videoPlayer->prepareCompleted.AddListener([image](VideoPlayer& source) {
        if (image) image->texture = source.texture();
    });
    videoPlayer->Prepare();
    Ref<IntroLoopVideoController> self(this);
    startButton->onClick.AddListener([self] {
        if (self) self->LoadNextScene();
    });
}

void IntroLoopVideoController::LoadNextScene() {
    if (videoPlayer) videoPlayer->Stop();
    engine().LoadScene(nextSceneName);
}

}  // namespace carpark
