/*
 * Ends a course once, as won or failed. Win reads the hit count from the manager beside it, turns
 * it into stars and a reward, fills the panel, goes to the wallet and saves the record; Fail just
 * sets the state and stops the clock. state_ leaves Running a single time, which keeps a second
 * ending out. The button methods then load a scene or select a course.
 */
#include "parking/course_result.h"

#include <string>

#include "parking/course_records.h"
#include "parking/level_loader.h"
#include "parking/timer.h"
#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/course_manager.h"
#include "platform/packages/course_selection.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text_label.h"
#include "state/t_money.h"

namespace carpark {

void StopPlayerCar(SceneObject& car) {
    // Input and physics are stopped separately, so a car lacking one of the two components still
    // has the other stopped.
    if (CarController* controller = car.Get<CarController>()) controller->SetCanControl(false);
    if (Rigidbody* body = car.Get<Rigidbody>()) body->SetKinematic(true);
}

void CourseResult::OnStarted() {
    manager_ = object().Get<CourseManager>();
    if (!manager_) engine().log.Warning("CourseResult on '" + object().name() + "': no course manager beside it.");
}

int CourseResult::Course() const { return levels ? levels->activeLevel() : 0; }

void CourseResult::Win(SceneObject& car) {
    // The failure destroys the manager: a course without one is over.
    CourseManager* manager = LiveManager(manager_);
    if (over() || !manager) return;
    // Set before the reward is handed out, so a further call for the same parked car returns above
    // and rewards nothing twice.
    state_ = State::Won;

    if (clock) clock->Stop();
    StopPlayerCar(car);
    if (SceneObject* controls = manager->controls.get()) controls->SetActive(false);

    int hits = manager->collisionCount;
    int stars = StarsForHits(hits);
    // One hit gives 2 stars and 1,000; a run without hits gives 3 stars and 1,500.
    int reward = stars * kRewardPerStar;
    int course = Course();
    std::string seconds = clock ? clock->SecondsText() : "0.00";
    engine().log.Info("Course " + std::to_string(course + 1) + " complete: " + seconds + " s, " + std::to_string(hits) +
                      " hits, " + std::to_string(stars) + " stars");

    if (completeTimeText) completeTimeText->text = clock ? clock->Text() : Timer::Format(0, 0, 0);
    if (completeStarsText) completeStarsText->text = StarText(stars);
    if (completeRewardText) completeRewardText->text = "+" + T_Money::FormatBalance(reward);
    if (completePanel) completePanel->SetActive(true);

    SettingsStore& prefs = engine().prefs();
    if (T_Money* money = wallet.get()) {
        money->SetMoney(reward);
        money->PlayAudio(0);
    } else {
        engine().log.Warning("CourseResult: no wallet; the reward of " + T_Money::FormatBalance(reward) +
                             " was not paid.");
    }
    // With no clock the time is -1, which RecordWin refuses, so the stars are kept without a best
    // time.
    RecordWin(prefs, course, stars, clock ? clock->timecount : -1.0f);
    // Money and record must outlive a crash right after the win.
    prefs.Save();
}

void CourseResult::Fail() {
    if (over()) return;
    state_ = State::Failed;
    if (clock) clock->Stop();
}

void CourseResult::Next() {
    int count = levels ? levels->levelCount() : 0;
    // Wraps after the last course: with 3 courses, course 2 leads to (2 + 1) % 3 = 0. The count
    // test keeps the modulo from dividing by zero.
    int next = count > 0 ? (Course() + 1) % count : 0;
    if (CourseSelection* s = selection.get())
        s->SelectCourse(next);
    else
        engine().log.Warning("CourseResult: no course selection; the next course cannot be loaded.");
}

void CourseResult::Retry() { engine().LoadScene(engine().ActiveSceneName()); }

void CourseResult::Garage() { engine().LoadScene(garageScene); }

}  // namespace carpark
