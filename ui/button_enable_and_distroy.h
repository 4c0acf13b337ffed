#pragma once
// A button that turns things on (behaviours by class name and tagged objects, inactive ones
// included) and destroys tagged objects at the end of the frame.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace carpark {

class ButtonEnableAndDistroy : public Behaviour {
public:
    std::vector<std::string> scriptNamesToEnable;
    std::vector<Ref<SceneObject>> objectsToEnable;
    std::vector<std::string> tagsToEnable;
    std::vector<std::string> destroyTags;

    void OnButtonClick();
};

}  // namespace carpark
