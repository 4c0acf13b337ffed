#include "parking/collision_item.h"

#include <string>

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

// The manager as long as it is there. A destroyed component goes at the end of the frame, so a
// second contact in the frame of the failure must already see it as gone.
CourseManager* LiveManager(const Ref<CourseManager>& ref) {
    CourseManager* m = ref.get();
    return m && !m->destroying() ? m : nullptr;
}

// Lifetime counters stop at the top of their range instead of wrapping.
void AddOne(SettingsStore& prefs, const char* key) {
    prefs.SetInt(key, AddSaturated(prefs.GetInt(key, 0), 1));
}

}  // namespace

void CollisionItem::OnStarted() {
    SceneObject* managerObject = engine().FindWithTag("Manager");
    if (!managerObject) {
        // Without the manager nothing can be counted: the obstacle stays out of play.
        engine().log.Warning("CollisionItem on '" + object().name() + "': no object tagged 'Manager' in the scene.");
        return;
    }
    triggerManager = managerObject->Get<CourseManager>();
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

    manager->collisionCount += 1;
    SettingsStore& prefs = engine().prefs();
    AddOne(prefs, kTotalCollisions);
    if (AudioSource* alarm = manager->alarmSound.get()) {
        alarm->Stop();
        alarm->Play();
    }
    CanCollid = true;
    StartSequence(CanCollids());
    if (TextLabel* label = manager->collisionCountLabel.get()) label->text = std::to_string(manager->collisionCount);

    if (manager->collisionCount <= 3) return;
    if (SceneObject* panel = manager->failurePanel.get()) panel->SetActive(true);
    if (SceneObject* controls = manager->controls.get()) controls->SetActive(false);
    if (Rigidbody* body = colObject.Get<Rigidbody>()) body->SetKinematic(true);
    AddOne(prefs, kTotalFailed);
    engine().Destroy(*manager);
}

Sequence CollisionItem::CanCollids() {
    co_await WaitSeconds(3);
    CanCollid = false;
}

}  // namespace carpark
