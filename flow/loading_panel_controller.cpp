#include "flow/loading_panel_controller.h"

namespace carpark {

void LoadingPanelController::OnStarted() {
    loadingPanel->SetActive(false);
    Ref<LoadingPanelController> self(this);
    playButton->onClick.AddListener([self] {
        if (self) self->ShowLoadingPanel();
    });
}

void LoadingPanelController::ShowLoadingPanel() {
    loadingPanel->SetActive(true);
    Invoke(&LoadingPanelController::HideLoadingPanel, 3);
}

void LoadingPanelController::HideLoadingPanel() { loadingPanel->SetActive(false); }

}  // namespace carpark
