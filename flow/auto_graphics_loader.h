#pragma once
// Drops to the lowest quality level, shows the loading screen for a moment, then opens the menu.
#include <string>

#include "platform/core/engine.h"

namespace carpark {

class AutoGraphicsLoader : public Behaviour {
public:
    Ref<SceneObject> loadingScreen;
    float delayBeforeLoad = 2;
    std::string menuSceneName = "MenuScene";

    void OnStarted() override { StartSequence(OptimizeGraphicsAndLoadMenu()); }

private:
    Sequence OptimizeGraphicsAndLoadMenu();
};

}  // namespace carpark
