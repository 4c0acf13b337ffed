/*
 * Collects the particle systems once at start, applies the saved switch to them, then follows the
 * toggle and stores each change. Systems created later are not in the list, so the switch does not
 * reach them.
 */
#include "ui/particle_system_toggler.h"

#include "platform/store/settings_store.h"

namespace carpark {

void ParticleSystemToggler::OnStarted() {
    allParticles.clear();
    for (ParticleSystem* p : engine().FindAll<ParticleSystem>(true)) allParticles.emplace_back(p);
    bool on = ReadSwitch(engine().prefs(), ParticleToggleKey, true);
    // The toggle is set before the listener is added, so restoring the saved state does not run
    // OnToggleChanged and write it back.
    if (toggle) toggle->SetIsOn(on);
    // Applied directly, which also covers a missing toggle.
    ApplyParticleState(on);
    if (toggle) {
        Ref<ParticleSystemToggler> self(this);
        toggle->onValueChanged.AddListener([self](bool isOn) {
            if (self) self->OnToggleChanged(isOn);
        });
    }
}

void ParticleSystemToggler::ApplyParticleState(bool enable) {
    for (const Ref<ParticleSystem>& ref : allParticles) {
        ParticleSystem* p = ref.get();
        if (!p) continue;  // destroyed since it was collected
        p->emission.enabled = enable;
        if (enable)
            p->Play(true);
        else
            p->Stop(true, true);
    }
}

void ParticleSystemToggler::OnToggleChanged(bool isOn) {
    ApplyParticleState(isOn);
    SettingsStore& prefs = engine().prefs();
    WriteSwitch(prefs, ParticleToggleKey, isOn);
    prefs.Save();
}

}  // namespace carpark
