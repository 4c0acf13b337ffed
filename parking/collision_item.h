#pragma once
// On an obstacle of a parking course: counts the player's contacts on the course manager, sounds
// the alarm, shows the count out of the limit and flashes it, and fails the course at the fourth
// contact. After a counted contact the obstacle holds off for 3 seconds of scaled time. A course
// that is over (won or failed) counts nothing more.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/packages/course_manager.h"
#include "platform/physics/collider.h"

namespace carpark {

class CourseResult;

inline constexpr int kHitsToFail = 4;  // the contact that fails a course

class CollisionItem : public Behaviour {
public:
    Ref<CourseManager> triggerManager;  // found when started
    bool useTrigger = false;            // false: solid contacts count; true: overlaps of its trigger
    Ref<Collider> myCollider;           // found when started

    // Flips the mode, reapplies it to the collider and logs it. For an interface control.
    void ToggleMode();

    bool holdingOff() const { return CanCollid; }

    // What the count label shows: "Hits 1/4".
    static std::string CountText(int hits);

protected:
    void OnStarted() override;
    void OnTriggerEntered(Collider& other) override;
    void OnCollisionEntered(const Collision& collision) override;

private:
    void UpdateColliderMode();
    void HandleCollision(SceneObject& colObject);
    Sequence CanCollids();

    bool CanCollid = false;     // true while a counted contact is being held off
    bool ready_ = false;        // started with the scene's course manager
    Ref<CourseResult> course_;  // beside the manager, when the course can be won
};

}  // namespace carpark
