#pragma once
// A particle emitter (exhaust smoke, sparks, rain). The host advances every system once a frame
// in scaled time (frame step 2), so a paused game freezes its particles. The simulation has no
// randomness: the same frames give the same particles.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/render/material.h"

namespace carpark {

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;  // metres per second
    float age = 0;     // seconds since emitted
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second while playing
    };
    EmissionModule emission;

    bool playOnAwake = true;  // starts playing in its first frame on an active object
    bool looping = true;      // otherwise emission ends after `duration` seconds of play
    float duration = 5;
    float startLifetime = 2;  // seconds
    float startSpeed = 2;     // metres per second, along the object's forward axis...
    float coneAngle = 25;     // ...spread over a cone of this half angle, in degrees
    float gravityModifier = 0;
    float startSize = 0.3f;  // metres
    Color startColor = Color::White();
    int maxParticles = 1000;
    MaterialRef material;  // optional; the start colour alone when none

    // withChildren: also every particle system on the objects below this one, active or not.
    // Play starts a stopped system from the beginning and leaves a playing one alone.
    void Play(bool withChildren = true);
    // Ends emission; particles already alive live out their lifetime unless `clear` removes them.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes the live particles; a playing system goes on emitting.
    void Clear(bool withChildren = true);

    bool isPlaying() const { return playing_; }
    // Playing, its emission module enabled and (for a system that does not loop) within its duration.
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // One step of dt seconds: ages, moves and retires particles, then emits. The host calls it
    // for every system that is active and enabled; tests may call it directly.
    void Simulate(float dt);

    void OnAttached() override;
    void OnDestroyed() override;

private:
    template <class F>
    void ForSystems(bool withChildren, F&& fn);
    void Emit();

    std::vector<Particle> particles_;
    bool awakePending_ = true;  // playOnAwake not yet looked at (an explicit call settles it)
    bool playing_ = false;
    double time_ = 0;        // seconds of play since the last start
    double emitCredit_ = 0;  // particles owed, carried from step to step
    long long emitted_ = 0;  // since the last start; picks each particle's direction
    // The cone's sixteen tilts, worked out once for the cone angle they are of.
    std::array<Quaternion, 16> tilts_;
    uint32_t tiltsOf_ = 0;     // the cone angle's bits
    uint32_t tiltsKnown_ = 0;  // one bit a tilt
};

}  // namespace carpark
