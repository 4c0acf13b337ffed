/*
 * Picks one of two buttons by a saved switch and moves between them with fades on canvas groups.
 * OnStarted stores the groups that the click handlers fade later, so it has to run before them.
 * The fades are sequences that run side by side with the rest of the menu.
 */
#include "flow/start_panel_manager.h"

#include "platform/store/settings_store.h"
#include "platform/ui/canvas_group_fade.h"

namespace carpark {

// A missing object gives null, which FadePanel takes as nothing to fade.
CanvasGroup* StartPanelManager::GetCanvasGroup(SceneObject* obj) {
    if (!obj) return nullptr;
    CanvasGroup& group = obj->GetOrAdd<CanvasGroup>();
    group.alpha = 0;
    return &group;
}

void StartPanelManager::OnStarted() {
    // All three start transparent; the panel's own group stays so until the game starts.
    startPanelCanvas = GetCanvasGroup(startPanel.get());
    startButtonCanvas = GetCanvasGroup(startButton.get());
    guestLoginCanvas = GetCanvasGroup(guestLoginButton.get());
    if (ReadSwitch(engine().prefs(), GuestLoginKey, false)) {
        guestLoginButton->SetActive(false);
        StartSequence(FadePanel(startButtonCanvas, true));
    } else {
        startButton->SetActive(false);
        StartSequence(FadePanel(guestLoginCanvas, true));
    }
}

void StartPanelManager::OnGuestLogin() {
    SettingsStore& prefs = engine().prefs();
    WriteSwitch(prefs, GuestLoginKey, true);
    // Saved before the fades begin, so that keeping the entry does not hang on their finishing.
    prefs.Save();
    StartSequence(FadePanel(guestLoginCanvas, false));
    // OnStarted left the start button inactive; FadePanel activates it before its fade in.
    StartSequence(FadePanel(startButtonCanvas, true));
}

void StartPanelManager::OnStartGame() { StartSequence(FadePanel(startPanelCanvas, false)); }

// The group is taken by value, so the coroutine holds its own reference while it is suspended.
Sequence StartPanelManager::FadePanel(Ref<CanvasGroup> canvasGroup, bool isFadingIn) {
    if (!canvasGroup) co_return;
    if (isFadingIn) canvasGroup->object().SetActive(true);
    // A fade out starts from full opacity, whatever the group shows now.
    co_await FadeCanvasGroup(*canvasGroup, isFadingIn ? 0 : 1, isFadingIn ? 1 : 0, fadeDuration, true);
}

}  // namespace carpark
