/*
 * Uses up the static disable flag, so the lists switch for one scene start, while the advanced
 * options flag is read and kept.
 */
#include "flow/scene_handler.h"

#include "flow/scene_loader_with_flag.h"
#include "platform/core/set_all_active.h"

namespace carpark {

void SceneHandler::OnStarted() {
    if (SceneLoaderWithFlag::disableFlag) {
        SetAllActive(objectsToDisable, false);
        SetAllActive(objectsToEnable, true);
        SceneLoaderWithFlag::disableFlag = false;
    }
    if (advancedOptionObject) advancedOptionObject->SetActive(SceneLoaderWithFlag::advancedOptionsEnabled);
}

}  // namespace carpark
