/*
 * One flag leads from the start overlay to pausing: it turns true when the overlay's wait is over,
 * and Pause checks it for Escape and other callers alike. Pause and Resume mirror each other over
 * the panel, the audio listener and the time scale. The time scale belongs to the engine, not the
 * scene, so Retry and Exit set it back to 1 before they load.
 */
#include "flow/pause_men.h"

#include "platform/media/audio_listener.h"

namespace carpark {

namespace {
constexpr const char* kPleaseWait = "Please Wait...";
}

void PauseMen::OnCreated() {
    if (startFade)
        startFade->SetActive(true);
    else
        engine().log.Warning("StartFade not assigned!");
}

void PauseMen::OnStarted() { StartSequence(StartFadeOut()); }

Sequence PauseMen::StartFadeOut() {
    // Whatever way the last scene was left, this one never starts paused.
    engine().time.timeScale = 1;
    // Counts scaled time, so the scale has to be reset first: at a leftover 0 this wait would not
    // end and pausing would stay refused.
    co_await WaitSeconds(fadeTime);
    if (startFade) startFade->SetActive(false);
    started = true;
    engine().log.Info("Game Started - Pause Menu Ready");
}

void PauseMen::OnFrame() {
    // Escape only pauses: pressed again while paused, it sets the same state once more and does
    // not resume.
    if (engine().input.GetKeyDown(Key::Escape)) Pause();
}

void PauseMen::SetListener(bool on) {
    if (auto* listener = engine().FindFirst<AudioListener>()) listener->SetEnabled(on);
}

void PauseMen::Pause() {
    if (!started) {
        engine().log.Warning("Pause called before game is ready.");
        return;
    }
    if (PauseMenu)
        PauseMenu->SetActive(true);
    else
        engine().log.Error("PauseMenu is not assigned!");
    SetListener(false);
    engine().time.timeScale = 0;
}

void PauseMen::Resume() {
    SetListener(true);
    if (PauseMenu) PauseMenu->SetActive(false);
    engine().time.timeScale = 1;
}

void PauseMen::Retry() {
    SetListener(true);
    if (LoadingText) LoadingText->text = kPleaseWait;
    if (PauseMenu) PauseMenu->SetActive(false);
    engine().time.timeScale = 1;
    engine().LoadScene(engine().ActiveSceneName());
}

void PauseMen::Exit() {
    if (LoadingText) {
        LoadingText->object().SetActive(true);
        LoadingText->text = kPleaseWait;
    }
    engine().time.timeScale = 1;
    engine().LoadScene(garageName);
}

void PauseMen::SetTrue(SceneObject* target) {
    if (target) target->SetActive(true);
}

void PauseMen::SetFalse(SceneObject* target) {
    if (target) target->SetActive(false);
}

}  // namespace carpark
