#pragma once
// A generic switch: a list of objects and a list of behaviour class names, all on or all off.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace carpark {

class TogglebyNameWithSwitch : public Behaviour {
public:
    std::vector<Ref<SceneObject>> objectsToToggle;
    std::vector<std::string> scriptNamesToToggle;  // simple class names, exact
    bool toggleState = true;

    void ToggleAll();
    void SwitchToggleState();

private:
    void ToggleScriptByName(const std::string& scriptName, bool enable);
};

}  // namespace carpark
