/*
 * Ties a panel's visibility to a toggle and a scene change to a button. The two flags are statics
 * and are written before the load is asked for, so they hold the choice when this scene's objects
 * go.
 */
#include "flow/scene_loader_with_flag.h"

namespace carpark {

bool SceneLoaderWithFlag::disableFlag = false;
bool SceneLoaderWithFlag::advancedOptionsEnabled = false;

void SceneLoaderWithFlag::OnStarted() {
    if (advancedOptionsPanel) advancedOptionsPanel->SetActive(false);
    Ref<SceneLoaderWithFlag> self(this);
    if (advancedOptionToggle)
        advancedOptionToggle->onValueChanged.AddListener([self](bool isOn) {
            if (self) self->OnToggleChanged(isOn);
        });
    if (loadSceneButton)
        loadSceneButton->onClick.AddListener([self] {
            if (self) self->LoadSceneWithFlag();
        });
}

void SceneLoaderWithFlag::OnToggleChanged(bool isOn) {
    if (advancedOptionsPanel) advancedOptionsPanel->SetActive(isOn);
}

void SceneLoaderWithFlag::LoadSceneWithFlag() {
    disableFlag = true;
    // Without a toggle the flag keeps what an earlier load left in it, or false on the first.
    if (advancedOptionToggle) advancedOptionsEnabled = advancedOptionToggle->isOn();
    engine().LoadScene(sceneNameToLoad);
}

}  // namespace carpark
