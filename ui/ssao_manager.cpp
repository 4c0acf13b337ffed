/*
 * Looks up the effect on the assigned camera, restores its saved state and ties it to the toggle.
 * Without a camera or effect it warns and stops before any listener is added.
 */
#include "ui/ssao_manager.h"

#include "platform/store/settings_store.h"
#include "state/saved_keys.h"

namespace carpark {

void SSAOManager::OnStarted() {
    ssaoComponent = mainCamera ? mainCamera->object().Get<AmbientOcclusion>() : nullptr;
    if (!ssaoComponent) {
        engine().log.Warning(kNotFound);
        return;
    }
    bool on = ReadSwitch(engine().prefs(), kSSAO, true);
    // Set ahead of adding the listener, so the restored value is not written back through
    // OnToggleSSAO.
    if (ssaoToggle) ssaoToggle->SetIsOn(on);
    ssaoComponent->SetEnabled(on);
    if (ssaoToggle) {
        Ref<SSAOManager> self(this);
        ssaoToggle->onValueChanged.AddListener([self](bool isOn) {
            if (self) self->OnToggleSSAO(isOn);
        });
    }
}

void SSAOManager::OnToggleSSAO(bool isOn) {
    if (!ssaoComponent) return;
    ssaoComponent->SetEnabled(isOn);
    WriteSwitch(engine().prefs(), kSSAO, isOn);  // no explicit save: the store's next save keeps it
}

}  // namespace carpark
