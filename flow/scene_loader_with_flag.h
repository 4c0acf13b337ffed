#pragma once
// Carries the advanced-options choice of a menu into the next scene through two run-wide flags.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

namespace carpark {

class SceneLoaderWithFlag : public Behaviour {
public:
    Ref<Toggle> advancedOptionToggle;
    Ref<SceneObject> advancedOptionsPanel;
    Ref<Button> loadSceneButton;
    std::string sceneNameToLoad;

    static bool disableFlag;
    static bool advancedOptionsEnabled;

    void OnToggleChanged(bool isOn);
    void LoadSceneWithFlag();

    void OnStarted() override;
};

}  // namespace carpark
