#pragma once
// A moment after the scene starts, creates a follower near the tagged object (the player's car)
// and keeps it hovering at a fixed world offset from it.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/math/vector.h"

namespace carpark {

class TagFollowerSpawner : public Behaviour {
public:
    std::string targetTag = "Player";
    TemplateRef followerTemplate;
    float followSpeed = 5;           // fraction of the remaining way per second
    Vector3 followOffset{0, 5, -5};  // world axes, whatever the target's heading

    SceneObject* follower() const { return spawnedFollower.get(); }

protected:
    void OnStarted() override;
    void OnLateFrame() override;

private:
    Sequence SpawnAfterDelay();

    Ref<SceneObject> targetTransform;
    Ref<SceneObject> spawnedFollower;
};

}  // namespace carpark
