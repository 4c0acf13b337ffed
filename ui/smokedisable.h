#pragma once
// The settings switch for every object bearing one tag (smoke, for instance), remembered per tag.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/toggle.h"

namespace carpark {

class Smokedisable : public Behaviour {
public:
    std::string targetTag = "YourTag";
    Ref<Toggle> toggle;
    // The active objects that bore the tag when started; kept while inactive so "on" finds them.
    std::vector<Ref<SceneObject>> targetObjects;
    std::string prefsKey;  // "ToggleState_" + targetTag, built when started

    void OnToggleChanged(bool isOn);

protected:
    void OnStarted() override;

private:
    void SetActiveState(bool isActive);
};

}  // namespace carpark
