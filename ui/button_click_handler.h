#pragma once
// A button that turns things off (behaviours by class name, objects, tagged objects) and places
// copies of templates at tagged spawn points.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace carpark {

class ButtonClickHandler : public Behaviour {
public:
    std::vector<std::string> scriptNamesToDisable;
    std::vector<Ref<SceneObject>> objectsToDisable;
    std::vector<std::string> tagsToDisable;
    std::vector<TemplateRef> templatesToSpawn;  // slot i spawns at the points tagged spawnPointTags[i]
    std::vector<std::string> spawnPointTags;

    void OnButtonClick();
};

}  // namespace carpark
