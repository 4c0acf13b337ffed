/*
 * Each frame updates the rotor, then runs at most one of three phases, chosen from the wanted flag
 * and hasTakenOff: climb, chase or return. TakeOff sets hasTakenOff near the top of the climb and
 * ReturnToHangar clears it on touchdown, so a chase that resumes during the return goes straight
 * back to following. landed_ affects only the rotor's goal speed. Positions are written straight
 * to the transform, scaled by the frame time.
 */
#include "police/helicopter_chase_ai.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/math/quaternion.h"
#include "platform/media/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "police/player_wanted_alert.h"

namespace carpark {

namespace {
constexpr float kProjectileSpeed = 100;  // metres per second
constexpr float kMuzzleFlashTime = 0.1f;
constexpr float kSpotlightTurnRate = 5;
constexpr float kTakeoffReached = 0.5f;  // metres from the take-off target
// Compared with a squared length, so turning stops within about 0.32 m horizontally.
constexpr float kMinTurnDistanceSq = 0.1f;
constexpr float kRotorSpinRate = 2;  // share of the gap to the rotor's goal closed per second
constexpr float kRotorSettled = 1;   // degrees per second from its goal: at it
}  // namespace

float HelicopterChaseAI::dt() const { return engine().time.deltaTime; }

void HelicopterChaseAI::OnStarted() {
    player_ = engine().FindWithTag("Player");
    if (!player_) engine().log.Error("❌ Player with tag 'Player' not found!");
    // With no hangar point set, the starting position becomes the pad, so it is taken here, before
    // any frame moves the helicopter.
    if (!hangarPoint) {
        SceneObject& hangar = engine().CreateObject("HangarPoint");
        hangar.transform().SetPosition(transform().Position());
        hangarPoint = hangar;
    }
    // Starts at full speed; from zero, SpinRotor would ramp it up while parked.
    currentRotorSpeed_ = rotorSpeed;
    if (AudioSource* siren = sirenAudio.get()) siren->Stop();
    if (Light* light = spotlight.get()) light->SetEnabled(false);
    if (SceneObject* flash = muzzleFlash.get()) flash->SetActive(false);
}

void HelicopterChaseAI::OnFrame() {
    SpinRotor();
    RotateRotor();
    // The chase methods dereference player_ without checking it, so they rely on this test.
    bool chasing = PlayerWantedAlert::isPlayerWanted && player_ && !player_->destroying();
    if (chasing) {
        if (hasTakenOff) {
            FollowPlayer();
            RotateTowardsPlayer();
            ControlSpotlight(true);
            PulseSpotlight();
            ControlSiren(true);
            FireAtPlayer();
        } else if (!isLanding_) {
            TakeOff();
        }
    } else if (hasTakenOff) {
        ReturnToHangar();
    }
}

void HelicopterChaseAI::RotateRotor() {
    if (SceneObject* rotor = mainRotor.get()) rotor->transform().Rotate(rotorTurn_({0, currentRotorSpeed_ * dt(), 0}));
}

void HelicopterChaseAI::SpinRotor() {
    float goal = landed_ ? 0.0f : rotorSpeed;
    // Closes a share of the gap each frame: at 0.02 s the share is 0.04, so after landing 800
    // falls to 768, then 737.28. Such steps only approach the goal, hence the snap below, which
    // also replaces a non-finite speed.
    currentRotorSpeed_ += (goal - currentRotorSpeed_) * Clamp01(kRotorSpinRate * dt());
    if (std::fabs(goal - currentRotorSpeed_) < kRotorSettled || !std::isfinite(currentRotorSpeed_))
        currentRotorSpeed_ = goal;
}

void HelicopterChaseAI::TakeOff() {
    landed_ = false;  // the rotor spins up again as it climbs
    Transform& t = transform();
    Vector3 here = t.Position();
    // Rebuilt from the current x and z each frame, which keeps the climb vertical.
    Vector3 target{here.x, takeoffHeight, here.z};
    t.SetPosition(MoveTowards(here, target, takeoffSpeed * dt()));
    if (AudioSource* sound = takeoffAudio.get(); sound && !sound->isPlaying()) sound->Play();
    if (Distance(t.Position(), target) < kTakeoffReached) hasTakenOff = true;
}

void HelicopterChaseAI::FollowPlayer() {
    const Transform& car = player_->transform();
    // For a car at (10, 0, 40) facing +z, the defaults give (10, 25, 25).
    Vector3 target = car.Position() + Vector3{0, followHeight, 0} - car.Forward() * followDistance;
    if (!IsFinite(target)) return;
    Transform& t = transform();
    t.SetPosition(Lerp(t.Position(), target, moveSpeed * dt()));
}

void HelicopterChaseAI::RotateTowardsPlayer() { TurnTowards(player_->transform().Position()); }

void HelicopterChaseAI::TurnTowards(Vector3 point) {
    Vector3 d = point - transform().Position();
    // Dropping the height difference keeps the body level instead of pitching down at the car.
    d.y = 0;
    if (!IsFinite(d) || SqrMagnitude(d) <= kMinTurnDistanceSq) return;
    Quaternion goal = Quaternion::LookRotation(Normalized(d));
    transform().SetRotation(Slerp(transform().Rotation(), goal, Clamp01(turnSpeed * dt())));
}

void HelicopterChaseAI::ControlSpotlight(bool on) {
    Light* light = spotlight.get();
    if (!light) return;
    light->SetEnabled(on);
    if (!on || !player_) return;
    Transform& beam = light->transform();
    Vector3 d = player_->transform().Position() - beam.Position();
    // A zero vector has no direction to look along. Unlike the body's turn, the beam keeps the
    // height difference and so tilts down.
    if (!IsFinite(d) || d == Vector3::Zero()) return;
    beam.SetRotation(Slerp(beam.Rotation(), Quaternion::LookRotation(d), Clamp01(kSpotlightTurnRate * dt())));
}

void HelicopterChaseAI::PulseSpotlight() {
    Light* light = spotlight.get();
    if (!light || !pulseSpotlight || !light->enabled()) return;
    pulseTimer_ += pulseSpeed * dt();
    // Maps the sine from -1..1 to 0..1, then to the intensity range: a timer of 0 gives 1 + 4 *
    // 0.5 = 3 with the defaults.
    light->intensity = minIntensity + (maxIntensity - minIntensity) * Clamp01((std::sin(pulseTimer_) + 1) * 0.5f);
}

void HelicopterChaseAI::ControlSiren(bool on) {
    AudioSource* siren = sirenAudio.get();
    if (!siren) return;
    // Called every frame of a chase, so Play is issued only when the siren is silent.
    if (on && !siren->isPlaying()) siren->Play();
    if (!on && siren->isPlaying()) siren->Stop();
}

void HelicopterChaseAI::FireAtPlayer() {
    float now = static_cast<float>(engine().time.time);
    if (now < nextFireTime_) return;
    if (Distance(transform().Position(), player_->transform().Position()) > fireRange) return;
    // Set only after the range test, so time spent out of range costs no delay: the first frame in
    // range can fire. A shot at 12.0 s allows the next from 12.3 s.
    nextFireTime_ = now + fireRate;
    if (SceneObject* flash = muzzleFlash.get()) {
        flash->SetActive(true);
        Invoke(&HelicopterChaseAI::DisableMuzzle, kMuzzleFlashTime);
    }
    SceneObject* from = firePoint.get();
    if (!bulletTemplate || !from) return;
    const Transform& muzzle = from->transform();
    SceneObject& shot = engine().Instantiate(*bulletTemplate, muzzle.Position(), muzzle.Rotation());
    if (Rigidbody* body = shot.Get<Rigidbody>()) body->SetVelocity(muzzle.Forward() * kProjectileSpeed);
}

void HelicopterChaseAI::DisableMuzzle() {
    if (SceneObject* flash = muzzleFlash.get()) flash->SetActive(false);
}

void HelicopterChaseAI::ReturnToHangar() {
    isLanding_ = true;
    ControlSpotlight(false);
    ControlSiren(false);
    SceneObject* hangar = hangarPoint.get();
    if (!hangar) return;  // its point was removed: hover where it is
    Transform& t = transform();
    Vector3 pad = hangar->transform().Position();
    // Back at the take-off height until over the hangar, then straight down onto it.
    Vector3 here = t.Position();
    Vector3 over{pad.x, takeoffHeight, pad.z};
    // Horizontal distance only, so height does not delay the descent; the touchdown test below
    // uses the full distance.
    bool above = Distance(Vector3{here.x, 0, here.z}, Vector3{pad.x, 0, pad.z}) < landingThreshold;
    t.SetPosition(MoveTowards(here, above ? pad : over, landingSpeed * dt()));
    TurnTowards(pad);
    if (Distance(t.Position(), pad) < landingThreshold) {
        // Removes the remaining offset, up to landingThreshold, so each landing ends exactly on
        // the pad.
        t.SetPosition(pad);
        landed_ = true;  // the rotor runs down from here
        if (Light* light = spotlight.get()) light->SetEnabled(false);
        // Stops OnFrame from calling this again and makes the next chase begin with a climb.
        hasTakenOff = false;
        isLanding_ = false;
    }
}

}  // namespace carpark
