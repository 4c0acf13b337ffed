#pragma once
// The settings switch for the ambient-occlusion effect on the main camera, remembered across runs.
#include "platform/core/engine.h"
#include "platform/render/ambient_occlusion.h"
#include "platform/render/camera.h"
#include "platform/ui/toggle.h"

namespace carpark {

class SSAOManager : public Behaviour {
public:
    Ref<Toggle> ssaoToggle;
    Ref<Camera> mainCamera;
    Ref<AmbientOcclusion> ssaoComponent;  // looked up when started; empty if the camera has none

    static constexpr const char* kNotFound = "SSAO component not found on camera!";

    void OnToggleSSAO(bool isOn);

protected:
    void OnStarted() override;
};

}  // namespace carpark
