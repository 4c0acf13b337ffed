#pragma once
// Flies the police helicopter, moving it kinematically every frame: parked at its hangar point
// with the rotor turning; while the player is wanted it climbs to its take-off height, then
// follows the car from above and behind, lights it with a pulsing searchlight, sounds its siren
// and fires at it in range; afterwards it flies back over the hangar point, comes down onto it and
// lets its rotor run down to a stop, until the next take-off spins it up again.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace carpark {

class AudioSource;
class Light;
class SceneObject;

class HelicopterChaseAI : public Behaviour {
public:
    Ref<Light> spotlight;
    Ref<AudioSource> takeoffAudio;
    Ref<AudioSource> sirenAudio;
    Ref<SceneObject> muzzleFlash;
    TemplateRef bulletTemplate;  // must carry a rigid body
    Ref<SceneObject> firePoint;  // where shots appear and which way they fly
    Ref<SceneObject> mainRotor;

    bool hasTakenOff = false;
    float takeoffHeight = 20;   // world height of the climb and of the return flight
    float takeoffSpeed = 5;     // metres per second
    float followHeight = 25;    // above the car
    float followDistance = 15;  // behind the car
    float moveSpeed = 20;       // share of the gap closed per second
    float turnSpeed = 3;
    bool pulseSpotlight = true;
    float pulseSpeed = 2;  // radians per second
    float minIntensity = 1;
    float maxIntensity = 5;
    float fireRate = 0.3f;         // seconds between shots
    float fireRange = 100;         // metres
    float rotorSpeed = 800;        // degrees per second
    Ref<SceneObject> hangarPoint;  // made where the helicopter stands when not set
    float landingSpeed = 3;        // metres per second, back over the hangar and down onto it
    float landingThreshold = 0.5f;

    const SceneObject* player() const { return player_.get(); }
    bool isLanding() const { return isLanding_; }
    float currentRotorSpeed() const { return currentRotorSpeed_; }
    bool landed() const { return landed_; }  // on its hangar point since the last return

    void DisableMuzzle();

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void TakeOff();
    void ReturnToHangar();
    void FollowPlayer();
    void RotateTowardsPlayer();
    void ControlSpotlight(bool on);
    void PulseSpotlight();
    void ControlSiren(bool on);
    void FireAtPlayer();
    void RotateRotor();
    void SpinRotor();                 // towards a stop once landed, towards rotorSpeed otherwise
    void TurnTowards(Vector3 point);  // yaw only, skipped when the point is (nearly) straight below
    float dt() const;

    Ref<SceneObject> player_;
    float pulseTimer_ = 0;    // radians
    float nextFireTime_ = 0;  // scaled seconds
    float currentRotorSpeed_ = 0;
    bool isLanding_ = false;
    bool landed_ = false;
    EulerCache rotorTurn_;  // a frame's turn of the rotor: the same at a steady speed and frame time
};

}  // namespace carpark
