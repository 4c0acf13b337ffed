#pragma once
// The scene's one panel animator: buttons open and close panels by object name, with a short fade
// that may scale the panel up or slide it into place; a closed panel ends inactive.
#include <cstdint>
#include <string>

#include "platform/core/engine.h"

namespace carpark {

enum class AnimationType : int32_t { Fade = 0, Scale = 1, Slide = 2 };

class UniversalPanelManager : public Behaviour {
public:
    static Ref<UniversalPanelManager> instance;

    float animationDuration = 0.3f;
    AnimationType animationType = AnimationType::Fade;

    void OpenPanel(const std::string& panelName);
    void ClosePanel(const std::string& panelName);
    void TogglePanel(const std::string& panelName);

protected:
    void OnCreated() override;

private:
    // Active or inactive, first by creation order; none when no object bears the name.
    SceneObject* FindPanel(const std::string& panelName) const;
    Sequence AnimatePanel(Ref<SceneObject> panel, bool isOpening);
};

}  // namespace carpark
