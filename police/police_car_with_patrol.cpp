#include "police/police_car_with_patrol.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/media/audio_source.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "police/player_wanted_alert.h"
#include "police/tagged_cars.h"

namespace carpark {

namespace {
constexpr float kBrakeMargin = 0.5f;      // m/s over the speed limit before it brakes, not just coasts
constexpr float kMaxReverseSpeed = 3.0f;  // m/s
constexpr float kGoalOffMesh = 0.5f;      // metres: a target further from its route's end is driven on to
}  // namespace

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
    // Where it stands and faces holds through the step: worked out once for every use below.
    const Transform& t = transform();
    const Pose pose{t.Position(), t.Forward(), t.Right()};
    const Vector3 here = pose.here;
    Vector3 target = GetTargetPosition();
    UpdateRoute(target);
    Vector3 direction = route_.SteeringTarget() - here;
    direction.y = 0;
    // Arrival is by the straight distance, as without a route; the route's own length only says
    // how far it still has to drive.
    float distance = FlatDistance(here, target);
    float steer = GetSteering(direction);
    bool arrived = distance <= stopDistance;
    float motor = arrived ? 0 : (PlayerWantedAlert::isPlayerWanted ? chaseSpeed : patrolSpeed);
    float brake = arrived ? brakeForce : 0;
    if (Rigidbody* body = Body(); body && !body->isKinematic()) {
        if (!arrived) KeepPace(*body, pose, motor, brake);
        Recover(*body, pose, std::max(distance, route_.RemainingDistance(here)), steer, motor, brake);
    }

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

Rigidbody* PoliceCarWithPatrol::Body() {
    Rigidbody* body = body_.get();
    if (!body || body->destroying()) {
        body = object().Get<Rigidbody>();
        body_ = body;
    }
    return body;
}

void PoliceCarWithPatrol::UpdateRoute(Vector3 target) {
    Vector3 here = transform().Position();
    NavMeshAgent* nav = agent.get();
    if (nav && !navSystem_) navSystem_ = &engine().System<NavSystem>();
    const NavMesh* mesh = nav ? navSystem_->Mesh() : nullptr;
    if (!mesh || !IsFinite(target) || !IsFinite(here)) {
        route_.Set({here, target});  // straight at it
        return;
    }
    sinceQuery_ += engine().time.fixedDeltaTime;
    bool due = route_.empty() || sinceQuery_ >= repathInterval || FlatDistance(route_.goal(), target) > repathDistance;
    if (due) {
        sinceQuery_ = 0;
        ++routeQueries_;
        if (mesh->FindPath(here, target, nav->reach, corners_) && corners_.size() >= 2) {
            // The route ends on the mesh; a target off it, close to a wall, is driven on to.
            if (FlatDistance(corners_.back(), target) > kGoalOffMesh) corners_.push_back(target);
            corners_.front() = here;
            route_.Set(corners_);
        } else {
            route_.Set({here, target});  // no route: straight at it, as without a mesh
        }
    }
    route_.Advance(here, cornerRadius);
}

CornerPlan PoliceCarWithPatrol::Plan() const {
    CornerPlan plan;
    plan.cornerRadius = cornerRadius;
    plan.grip = cornerGrip;
    plan.deceleration = brakingDeceleration;
    plan.endDistance = stopDistance;
    // On patrol it arrives at a point only to turn for the next one; otherwise it stops there.
    size_t n = patrolPoints.size();
    if (!PlayerWantedAlert::isPlayerWanted && n > 0 && currentPoint_ >= 0 && currentPoint_ < static_cast<int>(n)) {
        SceneObject* point = patrolPoints[static_cast<size_t>(currentPoint_)].get();
        SceneObject* next = patrolPoints[(static_cast<size_t>(currentPoint_) + 1) % n].get();
        plan.endSpeed = std::numeric_limits<float>::infinity();
        if (point && next) plan.afterEnd = next->transform().Position() - point->transform().Position();
        plan.afterEnd.y = 0;
    }
    return plan;
}

void PoliceCarWithPatrol::KeepPace(Rigidbody& body, const Pose& pose, float& motor, float& brake) {
    float speed = Dot(body.velocity(), pose.forward);
    float cap = PlayerWantedAlert::isPlayerWanted ? topSpeed : patrolTopSpeed;
    if (cap > 0 && speed >= cap) motor = 0;
    float limit = std::min(route_.SpeedLimit(pose.here, pose.forward, Plan()), GapLimit(pose));
    if (speed > limit + kBrakeMargin) {
        motor = 0;
        brake = brakeForce;
    } else if (speed > limit) {
        motor = 0;  // coasting down to it
    }
}

float PoliceCarWithPatrol::GapLimit(const Pose& pose) {
    float limit = std::numeric_limits<float>::infinity();
    // Ahead and aside are measured along its own axes, in metres, with two products a car.
    const Vector3 here = pose.here, forward = pose.forward, right = pose.right;
    // The tag's cars were gathered at the step's start: one since destroyed or deactivated is
    // passed over, as a walk of the tag now would.
    auto keepBehind = [&](const SceneObject* other, Vector3 at, const TaggedCars::Car* gathered) {
        Vector3 d = at - here;
        float along = Dot(d, forward);
        if (!(along > 0) || std::fabs(Dot(d, right)) > laneHalfWidth) return;
        if (other == &object() || other->destroying() || (gathered && !other->activeInHierarchy())) return;
        // A car ahead that drives on at some speed is followed, not stopped behind.
        const Rigidbody* body = gathered ? gathered->body : other->Get<Rigidbody>();
        float ahead = body ? std::max(Dot(body->velocity(), forward), 0.0f) : 0.0f;
        limit = std::min(limit,
                         std::sqrt(ahead * ahead + 2 * brakingDeceleration * std::max(along - stopDistance, 0.0f)));
    };
    if (const SceneObject* p = player_.get()) keepBehind(p, p->transform().Position(), nullptr);
    const std::string& own = object().tag();
    if (!own.empty() && own != "Untagged") {
        if (!taggedCars_) taggedCars_ = &engine().System<TaggedCars>();
        for (const TaggedCars::Car& car : taggedCars_->Of(own)) keepBehind(car.object, car.position, &car);
    }
    return limit;
}

void PoliceCarWithPatrol::Recover(Rigidbody& body, const Pose& pose, float distance, float& steer, float& motor,
                                  float& brake) {
    float dt = engine().time.fixedDeltaTime;
    float forward = Dot(body.velocity(), pose.forward);
    if (reverseLeft_ > 0) {
        // Backing out with the wheels turned the other way swings the nose towards the target.
        reverseLeft_ -= dt;
        steer = -steer;
        motor = forward > -kMaxReverseSpeed ? -patrolSpeed : 0;
        brake = 0;
        if (reverseLeft_ <= 0) sinceQuery_ = repathInterval;  // a new route from where it ends up
        return;
    }
    Vector3 v = body.velocity();
    v.y = 0;
    bool far = distance > 2 * stopDistance;
    slowFor_ = far && Magnitude(v) < stuckSpeed ? slowFor_ + dt : 0;
    if (slowFor_ >= stuckTime) {
        slowFor_ = 0;
        reverseLeft_ = reverseTime;
    }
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
    Transform& model = mesh->transform();
    // A model beside its wheel, under the car, is posed in the car's space without the world.
    if (model.parent() == col->transform().parent()) {
        col->GetPoseInParent(position, rotation);
        model.SetLocalPosition(position);
        model.SetLocalRotation(rotation);
        return;
    }
    col->GetWorldPose(position, rotation);
    model.SetPositionAndRotation(position, rotation);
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
