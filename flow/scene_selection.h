#pragma once
// Environment by scene: five mutually exclusive toggles (clear weather, rainy, cloudy, morning,
// afternoon), each option a scene of its own, which the start button loads at once.
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

namespace carpark {

class SceneSelection : public Behaviour {
public:
    Ref<Toggle> clearWeather;
    Ref<Toggle> rainy;
    Ref<Toggle> cloudy;
    Ref<Toggle> morning;
    Ref<Toggle> afternoon;
    Ref<Button> startButton;

    void OnToggleChanged(Toggle* selectedToggle);
    void LoadSelectedScene();

protected:
    void OnStarted() override;

private:
    bool switching_ = false;
};

}  // namespace carpark
