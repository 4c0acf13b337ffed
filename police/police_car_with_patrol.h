#pragma once
// Drives one police car through its four wheel colliders, in every physics step: round its patrol
// loop while the player is not wanted, at the player's car (stopping close to it, siren sounding
// and lamps alternating) while the player is wanted, and back to the nearest patrol point after.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/vector.h"

namespace carpark {

class AudioSource;
class Light;
class SceneObject;
class WheelCollider;

class PoliceCarWithPatrol : public Behaviour {
public:
    std::vector<Ref<SceneObject>> patrolPoints;  // the loop, in driving order
    Ref<WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
    Ref<SceneObject> meshFL, meshFR, meshRL, meshRR;  // the visible wheels
    float maxSteerAngle = 30;   // degrees
    float brakeForce = 500;     // brake torque on every wheel once arrived
    float stopDistance = 5;     // metres, horizontal
    std::string playerTag = "Player";
    Ref<Light> sirenLightLeft, sirenLightRight;
    float sirenBlinkRate = 0.3f;  // seconds per lamp phase
    Ref<AudioSource> sirenSound;
    float patrolSpeed = 600;   // motor torque per rear wheel
    float chaseSpeed = 1500;

    int currentPoint() const { return currentPoint_; }
    const SceneObject* player() const { return player_.get(); }
    // Steer angle towards a world direction, in degrees: the sine of its bearing times the limit.
    float GetSteering(Vector3 direction) const;

protected:
    void OnStarted() override;
    void OnPhysicsStep() override;

private:
    Vector3 GetTargetPosition() const;
    bool Chasing() const;
    void PatrolLogic(float distanceToPoint);
    void SetNearestPatrolPoint();
    void AnimateWheels();
    static void UpdateWheel(WheelCollider* col, SceneObject* mesh);
    void HandleSiren();

    int currentPoint_ = 0;
    Ref<SceneObject> player_;
    float sirenTimer_ = 0;
    bool lastWantedState_ = false;
};

}  // namespace carpark
