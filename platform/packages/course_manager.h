#pragma once
// The parking-course package's course manager: one per course scene, on the object tagged
// "Manager". The obstacles count the player's contacts on it; at the failure they show its failure
// panel, hide its controls and destroy it, which leaves panel and controls as they set them.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class AudioSource;
class SceneObject;
class TextLabel;

class CourseManager : public Behaviour {
public:
    int32_t collisionCount = 0;  // contacts counted on this course
    Ref<AudioSource> alarmSound;
    Ref<TextLabel> collisionCountLabel;
    Ref<SceneObject> failurePanel;
    Ref<SceneObject> controls;  // the driving controls, hidden at the failure
};

// The manager as long as it is there. A destroyed component goes at the end of the frame, so a
// second contact in the frame of the failure must already see it as gone.
inline CourseManager* LiveManager(const Ref<CourseManager>& ref) {
    CourseManager* m = ref.get();
    return m && !m->destroying() ? m : nullptr;
}

}  // namespace carpark
