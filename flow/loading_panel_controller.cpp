/*
 * Hides the panel at start and lets the play button show it; a delayed call hides it again.
 */
#include "flow/loading_panel_controller.h"

namespace carpark {

void LoadingPanelController::OnStarted() {
    // Without both references nothing is wired, and a panel that is set keeps the state the scene
    // gave it.
    if (!playButton || !loadingPanel) {
        engine().log.Error("LoadingPanelController needs its play button and its loading panel.");
        return;
    }
    loadingPanel->SetActive(false);
    Ref<LoadingPanelController> self(this);
    playButton->onClick.AddListener([self] {
        if (self) self->ShowLoadingPanel();
    });
}

void LoadingPanelController::ShowLoadingPanel() {
    if (!loadingPanel) return;
    loadingPanel->SetActive(true);
    Invoke(&LoadingPanelController::HideLoadingPanel, 3);
}

void LoadingPanelController::HideLoadingPanel() {
    if (loadingPanel) loadingPanel->SetActive(false);
}

}  // namespace carpark
