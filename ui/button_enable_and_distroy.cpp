/*
 * Handles a click by switching on the listed behaviours, objects and tagged objects, then
 * destroying others. Destruction comes last, so an object with a tag from both lists is activated
 * and still goes.
 */
#include "ui/button_enable_and_distroy.h"

#include "platform/core/set_all_active.h"

namespace carpark {

void ButtonEnableAndDistroy::OnButtonClick() {
    Engine& e = engine();
    for (const std::string& name : scriptNamesToEnable) SetAllEnabled(e.FindBehaviours(name, true), true);
    SetAllActive(objectsToEnable, true);
    for (const std::string& tag : tagsToEnable)
        for (SceneObject* o : e.FindAllWithTag(tag, true))
            if (!o->activeSelf()) o->SetActive(true);
    for (const std::string& tag : destroyTags)
        for (SceneObject* o : e.FindAllWithTag(tag)) e.Destroy(*o);
}

}  // namespace carpark
