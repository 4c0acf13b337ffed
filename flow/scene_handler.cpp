#include "flow/scene_handler.h"

#include "flow/scene_loader_with_flag.h"

namespace carpark {

void SceneHandler::OnStarted() {
    if (SceneLoaderWithFlag::disableFlag) {
        for (auto& o : objectsToDisable)
            if (o) o->SetActive(false);
        for (auto& o : objectsToEnable)
            if (o) o->SetActive(true);
        SceneLoaderWithFlag::disableFlag = false;
    }
    if (advancedOptionObject) advancedOptionObject->SetActive(SceneLoaderWithFlag::advancedOptionsEnabled);
}

}  // namespace carpark
