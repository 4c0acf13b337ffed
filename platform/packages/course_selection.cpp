#include "platform/packages/course_selection.h"

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

namespace carpark {

void CourseSelection::SelectCourse(int index) {
    Engine& e = engine();
    bool inGarage = e.ActiveSceneName() == garageScene;
    e.prefs().SetInt(kCourseKey, index);
    e.LoadScene(inGarage ? courseScene : e.ActiveSceneName());
}

}  // namespace carpark
