#pragma once
// The pause menu of a driving scene: a start overlay covers the first seconds and pausing is
// refused until it is gone; then the pause button or Escape shows the pause panel, silences the
// scene and stops time. Resume, retry (reload this scene) and exit (to the garage).
#include <string>

#include "platform/core/engine.h"
#include "platform/packages/resumable_menu.h"
#include "platform/ui/text_label.h"

namespace carpark {

class PauseMen : public Behaviour, public ResumableMenu {
public:
    Ref<SceneObject> PauseMenu;
    Ref<SceneObject> startFade;
    Ref<TextLabel> LoadingText;
    std::string garageName = "Garage";
    float fadeTime = 3.0f;

    void Pause();
    void Resume() override;
    void Retry();
    void Exit();
    void SetTrue(SceneObject* target);
    void SetFalse(SceneObject* target);

    bool isStarted() const { return started; }

    Sequence StartFadeOut();

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    void SetListener(bool on);
    bool started = false;
};

}  // namespace carpark
