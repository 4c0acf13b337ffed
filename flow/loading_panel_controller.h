#pragma once
// Shows the loading panel for three seconds when the play button is pressed.
#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace carpark {

class LoadingPanelController : public Behaviour {
public:
    Ref<Button> playButton;
    Ref<SceneObject> loadingPanel;

    void ShowLoadingPanel();
    void HideLoadingPanel();

    void OnStarted() override;
};

}  // namespace carpark
