/*
 * Opens and closes panels found by name, each through a coroutine that fades the panel and may
 * also scale or slide it. Opening activates the panel before the animation starts, and closing
 * deactivates it after the last step. One manager holds the shared instance; another created
 * beside it destroys its own object and finds no panels.
 */
#include "ui/universal_panel_manager.h"

#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/ui/canvas_group.h"

namespace carpark {

Ref<UniversalPanelManager> UniversalPanelManager::instance;

void UniversalPanelManager::OnCreated() {
    // A manager already being destroyed does not count, so a new one may take its place.
    if (instance && !instance->destroying() && instance.get() != this) {
        engine().Destroy(object());
        return;
    }
    instance = this;
}

SceneObject* UniversalPanelManager::FindPanel(const std::string& panelName) const {
    if (destroying()) return nullptr;  // a second manager, gone at the end of this frame
    return engine().Find(panelName, true);
}

void UniversalPanelManager::OpenPanel(const std::string& panelName) {
    SceneObject* panel = FindPanel(panelName);
    if (!panel) return;
    panel->SetActive(true);
    StartSequence(AnimatePanel(panel, true));
}

void UniversalPanelManager::ClosePanel(const std::string& panelName) {
    SceneObject* panel = FindPanel(panelName);
    if (!panel) return;
    StartSequence(AnimatePanel(panel, false));
}

void UniversalPanelManager::TogglePanel(const std::string& panelName) {
    SceneObject* panel = FindPanel(panelName);
    if (!panel) return;
    if (panel->activeSelf())
        ClosePanel(panelName);
    else
        OpenPanel(panelName);
}

// The panel is held as a Ref taken by value because the coroutine runs on over many frames, during
// which the object may be destroyed.
Sequence UniversalPanelManager::AnimatePanel(Ref<SceneObject> panel, bool isOpening) {
    Ref<CanvasGroup> canvasGroup = panel->GetOrAdd<CanvasGroup>();
    const float startAlpha = isOpening ? 0.0f : 1.0f;
    const float endAlpha = isOpening ? 1.0f : 0.0f;
    const Vector3 small{0.8f, 0.8f, 1}, full{1, 1, 1};
    const Vector3 startScale = isOpening ? small : full;
    const Vector3 endScale = isOpening ? full : small;
    // A slide starts wherever the panel stands now, and ends at the local origin when opening or
    // at y -100 when closing.
    const Vector3 startPosition = panel->transform().LocalPosition();
    const Vector3 endPosition = isOpening ? Vector3{0, 0, 0} : Vector3{0, -100, 0};
    float elapsedTime = 0;

    // Summed frame times end the loop in the frame they reach the duration, float slack allowed.
    while (elapsedTime < animationDuration - Time::kEpsilon) {
        if (!panel || !canvasGroup) co_return;  // destroyed meanwhile
        // With a duration of 0.5 and 0.125 elapsed, t is 0.25: an opening panel has alpha 0.25
        // and, in Scale mode, a scale of 0.85.
        float t = Clamp01(elapsedTime / animationDuration);
        canvasGroup->alpha = LerpUnclamped(startAlpha, endAlpha, t);
        if (animationType == AnimationType::Scale)
            panel->transform().SetLocalScale(LerpUnclamped(startScale, endScale, t));
        if (animationType == AnimationType::Slide)
            panel->transform().SetLocalPosition(LerpUnclamped(startPosition, endPosition, t));
        elapsedTime += engine().time.deltaTime;
        co_await NextFrame();
    }
    if (!panel || !canvasGroup) co_return;
    // The loop ends before drawing t = 1, so the end values are set here outright. With a duration
    // of 0 the loop is skipped and the panel jumps straight to them.
    canvasGroup->alpha = endAlpha;
    if (animationType == AnimationType::Scale) panel->transform().SetLocalScale(endScale);
    if (animationType == AnimationType::Slide) panel->transform().SetLocalPosition(endPosition);
    if (!isOpening) panel->SetActive(false);
}

}  // namespace carpark
