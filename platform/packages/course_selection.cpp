#include "platform/packages/course_selection.h"

#include "platform/core/engine.h"
#include "platform/packages/resumable_menu.h"
#include "platform/store/settings_store.h"

namespace carpark {

void CourseSelection::SelectCourse(int index) {
    Engine& e = engine();
    bool inGarage = e.ActiveSceneName() == garageScene;
    // A course chosen from the pause menu must not start the new course paused.
    if (!inGarage)
        if (auto* menu = object().GetInParent<ResumableMenu>()) menu->Resume();
    e.prefs().SetInt(kCourseKey, index);
    e.LoadScene(inGarage ? courseScene : e.ActiveSceneName());
}

}  // namespace carpark
