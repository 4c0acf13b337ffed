#pragma once
// The menu's first panel: a new player sees a guest-entry button, which remembers the entry for
// good and cross-fades into the start button; a returning player sees the start button at once.
// The start button fades the start panel away.
#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"
#include "state/saved_keys.h"

namespace carpark {

class StartPanelManager : public Behaviour {
public:
    Ref<SceneObject> startPanel;
    Ref<SceneObject> startButton;
    Ref<SceneObject> guestLoginButton;
    float fadeDuration = 0.5f;

    static constexpr const char* GuestLoginKey = kGuestLoggedIn;

    void OnGuestLogin();
    void OnStartGame();

protected:
    void OnStarted() override;

private:
    CanvasGroup* GetCanvasGroup(SceneObject* obj);
    Sequence FadePanel(Ref<CanvasGroup> canvasGroup, bool isFadingIn);

    Ref<CanvasGroup> startPanelCanvas;
    Ref<CanvasGroup> startButtonCanvas;
    Ref<CanvasGroup> guestLoginCanvas;
};

}  // namespace carpark
