#include "platform/render/particle_system.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/math/scalar.h"

namespace carpark {

namespace {

// Steps every active particle system once a frame by the frame's scaled delta.
class ParticleSimulation : public HostSystem {
public:
    explicit ParticleSimulation(Engine& engine) : engine_(engine) {}

    void OnTime(float) override {
        float dt = engine_.time.deltaTime;
        if (dt <= 0) return;
        // Index loop: a system created meanwhile joins from the next frame.
        size_t n = systems_.size();
        for (size_t i = 0; i < n; ++i)
            if (systems_[i]->isActiveAndEnabled()) systems_[i]->Simulate(dt);
    }

    void Add(ParticleSystem& s) { systems_.push_back(&s); }
    void Remove(ParticleSystem& s) { std::erase(systems_, &s); }

private:
    Engine& engine_;
    std::vector<ParticleSystem*> systems_;
};

constexpr float kGoldenAngle = 137.50776f;  // degrees; spreads successive particles evenly over the cone

}  // namespace

void ParticleSystem::OnAttached() { engine().System<ParticleSimulation>().Add(*this); }

void ParticleSystem::OnDestroyed() {
    if (auto* sim = engine().FindSystem<ParticleSimulation>()) sim->Remove(*this);
}

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& fn) {
    if (!withChildren) return fn(*this);
    for (ParticleSystem* s : object().GetAllInChildren<ParticleSystem>(true)) fn(*s);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        s.awakePending_ = false;
        if (s.playing_) return;
        s.playing_ = true;
        s.time_ = 0;
        s.emitCredit_ = 0;
        s.emitted_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSystems(withChildren, [clear](ParticleSystem& s) {
        s.awakePending_ = false;
        s.playing_ = false;
        if (clear) s.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

bool ParticleSystem::isEmitting() const { return playing_ && emission.enabled && (looping || time_ < duration); }

void ParticleSystem::Simulate(float dt) {
    if (awakePending_) {
        awakePending_ = false;
        if (playOnAwake) Play(false);
    }
    Vector3 fall = Vector3{0, -9.81f, 0} * gravityModifier * dt;
    // One pass ages, moves and closes up behind the particles that retire, keeping their order.
    // Field by field in place: a retiring particle is not moved, and its lifetime, which does not
    // change, is copied only once one before it has retired.
    Particle* out = particles_.data();
    for (Particle *at = out, *end = at + particles_.size(); at != end; ++at) {
        const float age = at->age + dt;
        if (age >= at->lifetime) continue;
        const Vector3 velocity = at->velocity + fall;
        out->position = at->position + velocity * dt;
        out->velocity = velocity;
        out->age = age;
        if (out != at) out->lifetime = at->lifetime;
        ++out;
    }
    particles_.resize(static_cast<size_t>(out - particles_.data()));

    if (isEmitting()) {
        // Particles owed for the part of the step that lies within the duration.
        double span = looping ? dt : std::min<double>(dt, duration - time_);
        emitCredit_ += emission.rateOverTime * span;
        // The tolerance keeps summed frame times from losing a particle to rounding.
        while (emitCredit_ >= 1 - 1e-6) {
            emitCredit_ -= 1;
            Emit();
        }
    }
    if (playing_) {
        time_ += dt;
        // A finished system that does not loop stops once its last particle is gone.
        if (!looping && time_ >= duration && particles_.empty()) playing_ = false;
    }
}

void ParticleSystem::Emit() {
    long long index = emitted_++;
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Successive particles walk outwards over the cone on a golden-angle spiral: even cover,
    // no randomness.
    float spin = WholeRemainder(static_cast<float>(index) * kGoldenAngle, 360.0f);
    int ring = static_cast<int>(index % 16);
    if (uint32_t of = std::bit_cast<uint32_t>(coneAngle); of != tiltsOf_) {
        tiltsOf_ = of;
        tiltsKnown_ = 0;
    }
    if (!(tiltsKnown_ >> ring & 1u)) {
        float tilt = coneAngle * std::sqrt(static_cast<float>(ring + 1) / 16.0f);
        tilts_[static_cast<size_t>(ring)] = Quaternion::AngleAxis(tilt, Vector3::Right());
        tiltsKnown_ |= 1u << ring;
    }
    Quaternion turn = Quaternion::AngleAxis(spin, Vector3::Forward()) * tilts_[static_cast<size_t>(ring)];
    Vector3 direction = transform().Rotation() * (turn * Vector3::Forward());
    Particle p;
    p.position = transform().Position();
    p.velocity = direction * startSpeed;
    p.lifetime = startLifetime;
    particles_.push_back(p);
}

}  // namespace carpark
