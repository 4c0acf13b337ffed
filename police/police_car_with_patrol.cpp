#include "police/police_car_with_patrol.h"

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/media/audio_source.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "police/player_wanted_alert.h"

namespace carpark {

void PoliceCarWithPatrol::OnStarted() {
    player_ = engine().FindWithTag(playerTag);
    if (!player_) engine().log.Error("Player not found. Tag it 'Player'!");
    // Without a loop the car has nowhere to patrol to: it stands where it is until a chase.
    if (patrolPoints.empty())
        engine().log.Error("PoliceCarWithPatrol on '" + object().name() + "' has no patrol points; it stands still.");
    if (AudioSource* siren = sirenSound.get()) siren->Stop();
}

bool PoliceCarWithPatrol::Chasing() const {
    return PlayerWantedAlert::isPlayerWanted && player_ && !player_->destroying();
}

Vector3 PoliceCarWithPatrol::GetTargetPosition() const {
    if (Chasing()) return player_->transform().Position();
    if (currentPoint_ >= 0 && currentPoint_ < static_cast<int>(patrolPoints.size()))
        if (SceneObject* point = patrolPoints[static_cast<size_t>(currentPoint_)].get())
            return point->transform().Position();
    return transform().Position();  // nowhere to go: arrived where it stands
}

float PoliceCarWithPatrol::GetSteering(Vector3 direction) const {
    // A zero or non-finite direction (a target on the car, a broken pose) steers straight.
    Vector3 d = IsFinite(direction) ? Normalized(direction) : Vector3::Zero();
    float steer = transform().InverseTransformDirection(d).x * maxSteerAngle;
    if (!std::isfinite(steer)) return 0;
    return Clamp(steer, -maxSteerAngle, maxSteerAngle);
}

void PoliceCarWithPatrol::OnPhysicsStep() {
    Vector3 direction = GetTargetPosition() - transform().Position();
    direction.y = 0;
    float distance = Magnitude(direction);
    float steer = GetSteering(direction);
    bool arrived = distance <= stopDistance;
    float motor = arrived ? 0 : (PlayerWantedAlert::isPlayerWanted ? chaseSpeed : patrolSpeed);
    float brake = arrived ? brakeForce : 0;

    for (WheelCollider* w : {wheelFL.get(), wheelFR.get()})
        if (w) w->steerAngle = steer;
    for (WheelCollider* w : {wheelRL.get(), wheelRR.get()})
        if (w) w->motorTorque = motor;
    for (WheelCollider* w : {wheelFL.get(), wheelFR.get(), wheelRL.get(), wheelRR.get()})
        if (w) w->brakeTorque = brake;

    AnimateWheels();
    HandleSiren();
    PatrolLogic(distance);

    // The chase just ended: resume the patrol from the point nearest to where it stopped.
    if (lastWantedState_ && !PlayerWantedAlert::isPlayerWanted) SetNearestPatrolPoint();
    lastWantedState_ = PlayerWantedAlert::isPlayerWanted;
}

void PoliceCarWithPatrol::PatrolLogic(float distanceToPoint) {
    if (PlayerWantedAlert::isPlayerWanted || distanceToPoint > stopDistance || patrolPoints.empty()) return;
    currentPoint_ = (currentPoint_ + 1) % static_cast<int>(patrolPoints.size());
}

void PoliceCarWithPatrol::SetNearestPatrolPoint() {
    Vector3 here = transform().Position();
    float best = std::numeric_limits<float>::infinity();
    int nearest = 0;
    for (size_t i = 0; i < patrolPoints.size(); ++i) {
        SceneObject* point = patrolPoints[i].get();
        if (!point) continue;
        float d = Distance(here, point->transform().Position());
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    currentPoint_ = nearest;
}

void PoliceCarWithPatrol::AnimateWheels() {
    UpdateWheel(wheelFL.get(), meshFL.get());
    UpdateWheel(wheelFR.get(), meshFR.get());
    UpdateWheel(wheelRL.get(), meshRL.get());
    UpdateWheel(wheelRR.get(), meshRR.get());
}

void PoliceCarWithPatrol::UpdateWheel(WheelCollider* col, SceneObject* mesh) {
    if (!col || !mesh) return;
    Vector3 position;
    Quaternion rotation;
    col->GetWorldPose(position, rotation);
    mesh->transform().SetPositionAndRotation(position, rotation);
}

void PoliceCarWithPatrol::HandleSiren() {
    bool wanted = PlayerWantedAlert::isPlayerWanted;
    if (AudioSource* siren = sirenSound.get()) {
        if (wanted && !siren->isPlaying()) siren->Play();
        if (!wanted && siren->isPlaying()) siren->Stop();
    }
    Light* left = sirenLightLeft.get();
    Light* right = sirenLightRight.get();
    if (!left || !right) return;
    sirenTimer_ += engine().time.fixedDeltaTime;
    bool on = wanted && FloorToInt(sirenTimer_ / sirenBlinkRate) % 2 == 0;
    left->SetEnabled(on);
    right->SetEnabled(!on);
}

}  // namespace carpark
