#pragma once
// The camera-rig package's free-look rig: a third-person camera that orbits a follow target at a
// distance and height, turned by the pointer axes ("Mouse X", "Mouse Y"). Given a look-at target
// it turns smoothly to keep that transform in view instead; with none it looks at what it follows.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/quaternion.h"

namespace carpark {

class Engine;

class FreeLookCam : public Behaviour {
public:
    Ref<SceneObject> followTarget;  // what the rig orbits
    bool autoTargetPlayer = true;   // with no follow target, follows the first object tagged "Player"
    float distance = 7;             // from the follow target, world units
    float height = 2.5f;            // above it
    float turnSpeed = 90;           // degrees per second per unit of pointer axis
    float tiltMin = -10, tiltMax = 60;
    float lookSharpness = 4;  // per second: how fast the view swings towards what it looks at

    // The object whose transform the rig keeps in view, or none.
    void SetLookAtTarget(SceneObject* target) { lookAt_ = target; }
    SceneObject* lookAtTarget() const { return lookAt_.get(); }

    // The first rig of the loaded scenes, or none.
    static FreeLookCam* FindFirst(const Engine& engine);

protected:
    void OnLateFrame() override;

private:
    Ref<SceneObject> lookAt_;
    float yaw_ = 0, tilt_ = 15;
    EulerCache orbit_;  // the turn of tilt_ and yaw_, which hold while the player does not turn it
};

}  // namespace carpark
