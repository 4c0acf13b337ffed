/*
 * Walks the player through tutorial pages one at a time. On start it hides itself if the saved
 * flag says the tutorial was seen, and otherwise shows the first page. The step buttons move
 * currentStep and redraw through ShowStep; going past the last page and skipping both end in
 * SkipTutorial, which saves the flag and hides everything.
 */
#include "parking/car_parking_tutorial.h"

#include "platform/core/engine.h"
#include "platform/core/set_all_active.h"
#include "platform/store/settings_store.h"
#include "state/saved_keys.h"

namespace carpark {

namespace {

void SetActive(const Ref<SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

void SetButtonActive(const Ref<Button>& b, bool active) {
    if (b) b->object().SetActive(active);
}

}  // namespace

void CarParkingTutorial::Bind(Button& button, void (CarParkingTutorial::*action)()) {
    // The listener holds a Ref and tests it on each click, so a button that outlives the tutorial
    // calls nothing.
    Ref<CarParkingTutorial> self(this);
    button.onClick.AddListener([self, action] {
        if (self) (self.get()->*action)();
    });
}

void CarParkingTutorial::OnStarted() {
    if (engine().prefs().GetInt(kTutorialSeen, 0) == 1) {
        SetActive(tutorialPanel, false);
        SetButtonActive(replayButton, true);
        object().SetActive(false);
    } else {
        StartTutorial();
    }
    if (replayButton) Bind(*replayButton, &CarParkingTutorial::ReplayTutorial);
}

void CarParkingTutorial::StartTutorial() {
    SetActive(tutorialPanel, true);
    SetButtonActive(replayButton, false);
    currentStep = 0;
    ShowStep(currentStep);
    // A replay comes through here again; a second set of listeners would make one click on Next
    // move two pages.
    if (stepButtonsBound_) return;
    stepButtonsBound_ = true;
    if (nextButton) Bind(*nextButton, &CarParkingTutorial::NextStep);
    if (previousButton) Bind(*previousButton, &CarParkingTutorial::PreviousStep);
    if (skipButton) Bind(*skipButton, &CarParkingTutorial::SkipTutorial);
}

void CarParkingTutorial::ShowStep(int index) {
    const int pages = static_cast<int>(tutorialSteps.size());
    for (int i = 0; i < pages; ++i) SetActive(tutorialSteps[static_cast<size_t>(i)], i == index);
    if (previousButton) previousButton->interactable = index > 0;
    // Next stays usable on the last page, where it ends the tutorial; with no pages at all, 0 < 0
    // turns it off.
    if (nextButton) nextButton->interactable = index < pages;
}

void CarParkingTutorial::NextStep() {
    currentStep += 1;
    if (currentStep < static_cast<int>(tutorialSteps.size()))
        ShowStep(currentStep);
    else
        EndTutorial();
}

void CarParkingTutorial::PreviousStep() {
    currentStep -= 1;
    if (currentStep >= 0) ShowStep(currentStep);
}

void CarParkingTutorial::EndTutorial() { SkipTutorial(); }

void CarParkingTutorial::SkipTutorial() {
    SettingsStore& prefs = engine().prefs();
    prefs.SetInt(kTutorialSeen, 1);
    prefs.Save();
    HideTutorialUI();
}

void CarParkingTutorial::HideTutorialUI() {
    SetActive(tutorialPanel, false);
    SetAllActive(tutorialSteps, false);
    object().SetActive(false);
    SetButtonActive(replayButton, true);
}

void CarParkingTutorial::ReplayTutorial() {
    // The saved flag stays set during a replay, so leaving midway does not bring the tutorial back
    // at the next start.
    object().SetActive(true);
    StartTutorial();
}

}  // namespace carpark
