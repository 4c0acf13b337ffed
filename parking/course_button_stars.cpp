/*
 * Fills each course button's label once at start, joining a one-based course number with the stars
 * read from the saved record.
 */
#include "parking/course_button_stars.h"

#include <string>

#include "parking/course_records.h"
#include "platform/core/engine.h"
#include "platform/ui/text_label.h"

namespace carpark {

std::string CourseButtonStars::Caption(int course, const SettingsStore& store) {
    std::string caption = "Course " + std::to_string(course + 1);
    // Course 2 with no record gives "Course 3"; with three stars it gives "Course 3 ★★★".
    if (auto stars = ReadCourseRecord(store, course).stars) caption += " " + StarText(*stars);
    return caption;
}

void CourseButtonStars::OnStarted() {
    for (size_t i = 0; i < captions.size(); ++i)
        if (TextLabel* label = captions[i].get()) label->text = Caption(static_cast<int>(i), engine().prefs());
}

}  // namespace carpark
