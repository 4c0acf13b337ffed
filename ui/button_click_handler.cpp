/*
 * Handles a click in two stages: it switches off the configured behaviours, objects and tagged
 * objects, then spawns templates. Because spawning comes last, a new copy that bears a disabled
 * tag is not switched off by the same click.
 */
#include "ui/button_click_handler.h"

#include "platform/core/set_all_active.h"

namespace carpark {

void ButtonClickHandler::OnButtonClick() {
    Engine& e = engine();
    for (const std::string& name : scriptNamesToDisable) SetAllEnabled(e.FindBehaviours(name), false);
    SetAllActive(objectsToDisable, false);
    for (const std::string& tag : tagsToDisable)
        for (SceneObject* o : e.FindAllWithTag(tag)) o->SetActive(false);
    // The lists pair up by index and the shorter one ends the loop: three templates with two tags
    // use slots 0 and 1.
    for (size_t i = 0; i < templatesToSpawn.size() && i < spawnPointTags.size(); ++i) {
        for (SceneObject* point : e.FindAllWithTag(spawnPointTags[i])) {
            if (!templatesToSpawn[i]) {
                e.log.Warning("Spawn point or template missing for slot " + std::to_string(i) + " at \"" +
                              point->name() + "\"");
                continue;
            }
            const Transform& at = point->transform();
            e.Instantiate(*templatesToSpawn[i], at.Position(), at.Rotation());
        }
    }
}

}  // namespace carpark
