/*
 * Waits, finds the target by tag, spawns the follower, then eases it towards the target's offset
 * position each late frame. The late hook does nothing while either reference is null.
 */
#include "parking/tag_follower_spawner.h"

#include "platform/core/engine.h"

namespace carpark {

void TagFollowerSpawner::OnStarted() { StartSequence(SpawnAfterDelay()); }

Sequence TagFollowerSpawner::SpawnAfterDelay() {
    co_await WaitSeconds(3.5f);
    SceneObject* target = engine().FindWithTag(targetTag);
    // The lookup is not retried: no target now means no follower.
    if (!target) co_return;
    if (!followerTemplate) {
        engine().log.Warning("TagFollowerSpawner on '" + object().name() + "': no follower template is set.");
        co_return;
    }
    targetTransform = target;
    spawnedFollower = engine().Instantiate(*followerTemplate, target->transform().Position() + followOffset,
                                           Quaternion::Identity());
}

void TagFollowerSpawner::OnLateFrame() {
    SceneObject* follower = spawnedFollower.get();
    SceneObject* target = targetTransform.get();
    if (!follower || !target) return;
    // At 5 per second a 0.02-second frame covers 0.1 of the gap; the clamp stops frames over 0.2
    // seconds overshooting.
    float t = Clamp01(followSpeed * engine().time.deltaTime);
    Transform& f = follower->transform();
    f.SetPosition(Lerp(f.Position(), target->transform().Position() + followOffset, t));
}

}  // namespace carpark
