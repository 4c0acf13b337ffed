#include "ui/button_enable_and_distroy.h"

namespace carpark {

void ButtonEnableAndDistroy::OnButtonClick() {
    Engine& e = engine();
    for (const std::string& name : scriptNamesToEnable)
        for (Behaviour* b : e.FindBehaviours(name, true)) b->SetEnabled(true);
    for (const Ref<SceneObject>& o : objectsToEnable)
        if (o) o->SetActive(true);
    for (const std::string& tag : tagsToEnable)
        for (SceneObject* o : e.FindAllWithTag(tag, true))
            if (!o->activeSelf()) o->SetActive(true);
    for (const std::string& tag : destroyTags)
        for (SceneObject* o : e.FindAllWithTag(tag)) e.Destroy(*o);
}

}  // namespace carpark
