#pragma once
// The settings switch for every particle system of the loaded scenes (those on inactive objects
// too), remembered across runs.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/particle_system.h"
#include "platform/ui/toggle.h"
#include "state/saved_keys.h"

namespace carpark {

class ParticleSystemToggler : public Behaviour {
public:
    Ref<Toggle> toggle;
    std::vector<Ref<ParticleSystem>> allParticles;  // collected when started

    static constexpr const char* ParticleToggleKey = kParticlesEnabled;

    void OnToggleChanged(bool isOn);

protected:
    void OnStarted() override;

private:
    void ApplyParticleState(bool enable);
};

}  // namespace carpark
