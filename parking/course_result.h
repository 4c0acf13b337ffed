#pragma once
// How a parking course ends, beside the course manager on the object tagged "Manager". A win
// (the car parked in the spot) stops the clock and the car, scores stars from the hits, pays
// the reward through the wallet, keeps the course's best and shows the complete panel; the
// fourth hit's failure stops the clock too. Its buttons go on: the next course, the same course
// again, or the garage.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class CourseManager;
class CourseSelection;
class LevelLoader;
class SceneObject;
class T_Money;
class TextLabel;
class Timer;

// The car takes no more input and no longer moves under physics: a course has ended.
void StopPlayerCar(SceneObject& car);

class CourseResult : public Behaviour {
public:
    static constexpr int kRewardPerStar = 500;

    Ref<Timer> clock;
    Ref<T_Money> wallet;
    Ref<LevelLoader> levels;         // which course is on, and how many there are
    Ref<CourseSelection> selection;  // loads the next course
    Ref<SceneObject> completePanel;
    Ref<TextLabel> completeTimeText;    // the clock's text
    Ref<TextLabel> completeStarsText;   // "★★☆"
    Ref<TextLabel> completeRewardText;  // "+1,000 $"
    std::string garageScene = "Garage";

    bool won() const { return state_ == State::Won; }
    bool failed() const { return state_ == State::Failed; }
    bool over() const { return state_ != State::Running; }

    // The car stands parked in the spot. Nothing once the course is over.
    void Win(SceneObject& car);
    // The obstacles failed the course: the clock stops. A won course cannot fail.
    void Fail();

    // For the panels' buttons.
    void Next();
    void Retry();
    void Garage();

protected:
    void OnStarted() override;

private:
    enum class State { Running, Won, Failed };
    int Course() const;

    State state_ = State::Running;
    Ref<CourseManager> manager_;
};

}  // namespace carpark
