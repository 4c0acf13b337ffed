#include "parking/collision_item.h"

#include <string>

#include "parking/course_result.h"
#include "parking/label_flash.h"
#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text_label.h"
#include "state/saved_keys.h"

namespace carpark {

namespace {

// Lifetime counters stop at the top of their range instead of wrapping.
void AddOne(SettingsStore& prefs, const char* key) { prefs.SetInt(key, AddSaturated(prefs.GetInt(key, 0), 1)); }

}  // namespace

void CollisionItem::OnStarted() {
    SceneObject* managerObject = engine().FindWithTag("Manager");
    if (!managerObject) {
        // Without the manager nothing can be counted: the obstacle stays out of play.
        engine().log.Warning("CollisionItem on '" + object().name() + "': no object tagged 'Manager' in the scene.");
        return;
    }
    triggerManager = managerObject->Get<CourseManager>();
    course_ = managerObject->Get<CourseResult>();
    myCollider = object().Get<Collider>();
    UpdateColliderMode();
    ready_ = true;
}

void CollisionItem::UpdateColliderMode() {
    if (Collider* c = myCollider.get()) c->SetTrigger(useTrigger);
}

void CollisionItem::ToggleMode() {
    useTrigger = !useTrigger;
    UpdateColliderMode();
    engine().log.Info(std::string("Collision mode set to: ") + (useTrigger ? "Trigger" : "Physics"));
}

void CollisionItem::OnTriggerEntered(Collider& other) {
    if (useTrigger) HandleCollision(other.object());
}

void CollisionItem::OnCollisionEntered(const Collision& collision) {
    if (!useTrigger && collision.gameObject) HandleCollision(*collision.gameObject);
}

void CollisionItem::HandleCollision(SceneObject& colObject) {
    if (!ready_ || CanCollid) return;
    if (!colObject.CompareTag("Player")) return;
    // After the failure the manager is gone: the course is over and nothing more counts.
    CourseManager* manager = LiveManager(triggerManager);
    if (!manager) return;
    // A won course is over too: the car stands in its spot and nothing counts against it.
    if (CourseResult* course = course_.get(); course && course->over()) return;

    manager->collisionCount += 1;
    SettingsStore& prefs = engine().prefs();
    AddOne(prefs, kTotalCollisions);
    if (AudioSource* alarm = manager->alarmSound.get()) {
        alarm->Stop();
        alarm->Play();
    }
    CanCollid = true;
    StartSequence(CanCollids());
    if (TextLabel* label = manager->collisionCountLabel.get()) {
        label->text = CountText(manager->collisionCount);
        if (auto* flash = label->object().Get<LabelFlash>()) flash->Flash();
    }

    if (manager->collisionCount < kHitsToFail) return;
    if (SceneObject* panel = manager->failurePanel.get()) panel->SetActive(true);
    if (SceneObject* controls = manager->controls.get()) controls->SetActive(false);
    StopPlayerCar(colObject);
    AddOne(prefs, kTotalFailed);
    if (CourseResult* course = course_.get()) course->Fail();
    engine().Destroy(*manager);
}

std::string CollisionItem::CountText(int hits) {
    return "Hits " + std::to_string(hits) + "/" + std::to_string(kHitsToFail);
}

Sequence CollisionItem::CanCollids() {
    co_await WaitSeconds(3);
    CanCollid = false;
}

}  // namespace carpark
