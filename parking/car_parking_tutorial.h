#pragma once
// The parking tutorial: pages shown one at a time with Next, Previous and Skip, until the player
// finishes or skips it; then "TutorialSeen" remembers it, and a Replay button outside brings it
// back. The behaviour's own object is active exactly while the tutorial shows.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace carpark {

class CarParkingTutorial : public Behaviour {
public:
    Ref<SceneObject> tutorialPanel;
    std::vector<Ref<SceneObject>> tutorialSteps;  // the pages, in order
    Ref<Button> nextButton;
    Ref<Button> previousButton;
    Ref<Button> skipButton;
    Ref<Button> replayButton;  // outside this object

    // Marks the tutorial seen and hides it.
    void SkipTutorial();
    // Shows the tutorial again from the first page.
    void ReplayTutorial();

    int step() const { return currentStep; }

protected:
    void OnStarted() override;

private:
    void StartTutorial();
    void ShowStep(int index);
    void NextStep();
    void PreviousStep();
    void EndTutorial();
    void HideTutorialUI();
    // Calls `action` on this tutorial from the button's clicks while the tutorial exists.
    void Bind(Button& button, void (CarParkingTutorial::*action)());

    int currentStep = 0;
    bool stepButtonsBound_ = false;
};

}  // namespace carpark
