#pragma once
// The course buttons' captions: each course's name with its best stars, "Course 1 ★★☆"; a course
// not yet beaten shows its name alone. Read when started, so a course won and reloaded shows its
// new best.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class SettingsStore;
class TextLabel;

class CourseButtonStars : public Behaviour {
public:
    std::vector<Ref<TextLabel>> captions;  // course 0 first

    static std::string Caption(int course, const SettingsStore& store);

protected:
    void OnStarted() override;
};

}  // namespace carpark
