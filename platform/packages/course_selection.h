#pragma once
// The parking-course package's course selection: saves the chosen course under "LevelID" and
// loads the course scene at once. In the garage it loads its configured course scene; in a course
// scene it loads that scene again, so the new course starts.
#include <string>

#include "platform/core/behaviour.h"

namespace carpark {

// The course the next course scene activates; the same name as the game's saved-key catalogue.
inline constexpr char kCourseKey[] = "LevelID";

class CourseSelection : public Behaviour {
public:
    std::string courseScene = "Day_Scene";
    std::string garageScene = "Garage";

    void SelectCourse(int index);
};

}  // namespace carpark
