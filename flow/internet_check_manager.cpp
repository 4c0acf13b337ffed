#include "flow/internet_check_manager.h"

#include "platform/ui/canvas_group_fade.h"

namespace carpark {

void InternetCheckManager::OnStarted() {
    if (noInternetPanel) {
        canvasGroup = noInternetPanel->GetOrAdd<CanvasGroup>();
        canvasGroup->alpha = 0;
        noInternetPanel->SetActive(false);
    }
    if (refreshButton) {
        Ref<InternetCheckManager> self(this);
        refreshButton->onClick.AddListener([self] {
            if (self) self->CheckInternetManually();
        });
    }
    StartSequence(CheckInternetConnection());
}

void InternetCheckManager::CheckInternetManually() { UpdateInternetStatus(); }

Sequence InternetCheckManager::CheckInternetConnection() {
    for (;;) {
        UpdateInternetStatus();
        co_await WaitSeconds(kCheckInterval);
    }
}

void InternetCheckManager::UpdateInternetStatus() {
    bool reachable = engine().device.internetReachability() != NetworkReachability::NotReachable;
    if (!noInternetPanel) return;
    if (!reachable) noInternetPanel->SetActive(true);
    // Also when the panel already shows the right state: such a fade changes nothing. A fade still
    // running is stopped, so the latest check decides the end state: a fade-out outlasting a newer
    // fade-in would hide the notice while the device is offline.
    StopSequence(fade_);
    fade_ = StartSequence(FadePanel(reachable ? 0 : 1));
}

Sequence InternetCheckManager::FadePanel(float targetAlpha) {
    if (!canvasGroup) co_return;
    co_await FadeCanvasGroup(*canvasGroup, canvasGroup->alpha, targetAlpha, fadeDuration, true);
}

}  // namespace carpark
