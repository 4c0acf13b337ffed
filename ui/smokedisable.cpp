/*
 * Restores the saved state of the objects found under one tag at start, then keeps them in step
 * with the toggle. The key must be built from the tag before the setting is read, and
 * OnToggleChanged writes under that same key.
 */
#include "ui/smokedisable.h"

#include "platform/core/set_all_active.h"
#include "platform/store/settings_store.h"
#include "state/saved_keys.h"

namespace carpark {

void Smokedisable::OnStarted() {
    prefsKey = ToggleStateKey(targetTag);
    bool on = ReadSwitch(engine().prefs(), prefsKey, true);
    if (toggle) toggle->SetIsOn(on);
    targetObjects.clear();
    // Collected before the state is applied: the search finds active objects, so after switching
    // off it would miss them.
    for (SceneObject* o : engine().FindAllWithTag(targetTag)) targetObjects.emplace_back(o);
    SetActiveState(on);
    if (toggle) {
        // The value passed is ignored: the toggle's state when the listener runs counts.
        Ref<Smokedisable> self(this);
        Ref<Toggle> source = toggle;
        toggle->onValueChanged.AddListener([self, source](bool) {
            if (self && source) self->OnToggleChanged(source->isOn());
        });
    }
}

void Smokedisable::SetActiveState(bool isActive) { SetAllActive(targetObjects, isActive); }

void Smokedisable::OnToggleChanged(bool isOn) {
    SetActiveState(isOn);
    SettingsStore& prefs = engine().prefs();
    WriteSwitch(prefs, prefsKey, isOn);
    prefs.Save();
}

}  // namespace carpark
