#pragma once
#include <vector>

#include "platform/core/engine.h"

namespace carpark {

// Reads the flags when the next scene starts and switches its objects accordingly.
class SceneHandler : public Behaviour {
public:
    std::vector<Ref<SceneObject>> objectsToDisable;
    std::vector<Ref<SceneObject>> objectsToEnable;
    Ref<SceneObject> advancedOptionObject;

    void OnStarted() override;
};

}  // namespace carpark
