/*
 * Applies one flag to the listed objects and behaviours. ToggleAll applies toggleState as it
 * stands, while SwitchToggleState flips it first, so from the initial true the first switch turns
 * everything off.
 */
#include "ui/toggleby_name_with_switch.h"

#include "platform/core/set_all_active.h"

namespace carpark {

namespace {
const char* StateWord(bool on) { return on ? "Enabled" : "Disabled"; }
}  // namespace

void TogglebyNameWithSwitch::ToggleAll() {
    SetAllActive(objectsToToggle, toggleState);
    for (const std::string& name : scriptNamesToToggle) ToggleScriptByName(name, toggleState);
    engine().log.Info(std::string("All are ") + StateWord(toggleState));
}

void TogglebyNameWithSwitch::ToggleScriptByName(const std::string& scriptName, bool enable) {
    // One name may match several behaviours; each is set and logged in turn.
    for (Behaviour* b : engine().FindBehaviours(scriptName)) {
        b->SetEnabled(enable);
        engine().log.Info(scriptName + " is " + StateWord(enable));
    }
}

void TogglebyNameWithSwitch::SwitchToggleState() {
    toggleState = !toggleState;
    ToggleAll();
}

}  // namespace carpark
