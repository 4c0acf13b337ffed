#pragma once
// Shows a no-connection notice while the device reports no network, and hides it once one is back:
// asks every 5 seconds and on each press of the refresh button. No server is contacted.
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace carpark {

class InternetCheckManager : public Behaviour {
public:
    Ref<SceneObject> noInternetPanel;
    Ref<Button> refreshButton;
    float fadeDuration = 0.5f;

    void CheckInternetManually();
    void UpdateInternetStatus();

    static constexpr float kCheckInterval = 5;  // seconds of scaled time

protected:
    void OnStarted() override;

private:
    Sequence CheckInternetConnection();
    Sequence FadePanel(float targetAlpha);

    Ref<CanvasGroup> canvasGroup;
    SequenceId fade_ = 0;  // the fade running, stopped by the next one
};

}  // namespace carpark
