#pragma once
// Drives one police car through its four wheel colliders, in every physics step: round its patrol
// loop while the player is not wanted, at the player's car (stopping close to it, siren sounding
// and lamps alternating) while the player is wanted, and back to the nearest patrol point after.
// With a navigation agent it drives there along routes over the navigation mesh, steering at each
// corner in turn; with a body it keeps to speeds it can take the corners and stop from, and backs
// out of wherever it is stuck.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "police/driving_route.h"

namespace carpark {

class AudioSource;
class Light;
class NavMeshAgent;
class NavSystem;
class Rigidbody;
class SceneObject;
class TaggedCars;
class WheelCollider;

class PoliceCarWithPatrol : public Behaviour {
public:
    std::vector<Ref<SceneObject>> patrolPoints;  // the loop, in driving order
    Ref<WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
    Ref<SceneObject> meshFL, meshFR, meshRL, meshRR;  // the visible wheels
    float maxSteerAngle = 30;                         // degrees
    float brakeForce = 500;                           // brake torque on every wheel once arrived
    float stopDistance = 5;                           // metres, horizontal
    std::string playerTag = "Player";
    Ref<Light> sirenLightLeft, sirenLightRight;
    float sirenBlinkRate = 0.3f;  // seconds per lamp phase
    Ref<AudioSource> sirenSound;
    float patrolSpeed = 600;  // motor torque per rear wheel
    float chaseSpeed = 1500;

    // Routes and pace.
    Ref<NavMeshAgent> agent;        // finds the routes; without one the car drives straight at its target
    float topSpeed = 0;             // m/s; no motor torque beyond it while chasing (0: no limit)
    float patrolTopSpeed = 0;       // m/s, the same on patrol
    float cornerRadius = 4;         // metres: a route corner this near is passed
    float cornerGrip = 6;           // m/s² of sideways pull it takes corners with
    float brakingDeceleration = 5;  // m/s² it plans its braking with
    float repathInterval = 1;       // seconds between route queries
    float repathDistance = 2;       // metres the target may move before the route is found again
    // Stuck: under stuckSpeed for stuckTime while more than twice stopDistance from its target,
    // it reverses for reverseTime, then finds a new route.
    float stuckSpeed = 1 / kKmhPerMs;  // m/s: 1 km/h
    float stuckTime = 2;               // seconds
    float reverseTime = 1.5f;          // seconds
    // The player's car or another car with this one's tag ahead of it, in its lane: it keeps
    // stopDistance behind it.
    float laneHalfWidth = 2.5f;  // metres either side of its centre line

    int currentPoint() const { return currentPoint_; }
    const DrivingRoute& route() const { return route_; }
    bool reversing() const { return reverseLeft_ > 0; }
    int routeQueries() const { return routeQueries_; }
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
    void UpdateRoute(Vector3 target);
    CornerPlan Plan() const;
    struct Pose {
        Vector3 here, forward, right;  // world
    };
    void KeepPace(Rigidbody& body, const Pose& pose, float& motor, float& brake);
    float GapLimit(const Pose& pose);  // the speed it can still stop from behind the nearest car ahead
    void Recover(Rigidbody& body, const Pose& pose, float distance, float& steer, float& motor, float& brake);

    int currentPoint_ = 0;
    Ref<SceneObject> player_;
    float sirenTimer_ = 0;
    bool lastWantedState_ = false;
    DrivingRoute route_;
    float sinceQuery_ = 0;   // seconds since the last route query
    float slowFor_ = 0;      // seconds under stuckSpeed while far from the target
    float reverseLeft_ = 0;  // seconds of reversing still to go
    int routeQueries_ = 0;
    std::vector<Vector3> corners_;  // scratch for the queries
    // Found once, when first needed: the engine's systems live as long as it does; the body is
    // looked up again only once it has gone.
    NavSystem* navSystem_ = nullptr;
    TaggedCars* taggedCars_ = nullptr;
    Ref<Rigidbody> body_;
    Rigidbody* Body();
};

}  // namespace carpark
