#pragma once
// Environment inside one scene: a morning/afternoon toggle pair and weather buttons choose, for
// the rest of the run, what "Scene_Morning" shows (see WeatherManager); start loads that scene.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/toggle.h"

namespace carpark {

class WeatherSelector : public Behaviour {
public:
    std::vector<std::string> availableWeatherNames;
    Ref<Toggle> morningToggle;
    Ref<Toggle> afternoonToggle;

    // The choice, kept in memory across scene changes until the game ends.
    static inline std::string SelectedWeatherName = "Morning";
    static inline std::string SelectedTimeOfDay = "Morning";

    void OnMorningToggleChanged(bool isOn);
    void OnAfternoonToggleChanged(bool isOn);
    void SelectWeather(int index);
    void StartGame();

protected:
    void OnStarted() override;
};

}  // namespace carpark
