/*
 * Keeps two toggles exclusive and puts the player's picks in statics that outlive the scene
 * change. SelectWeather stores the weather as soon as it is called, while the time of day is read
 * from the toggles in StartGame, just before the load.
 */
#include "flow/weather_selector.h"

namespace carpark {

void WeatherSelector::OnStarted() {
    Ref<WeatherSelector> self(this);
    morningToggle->onValueChanged.AddListener([self](bool isOn) {
        if (self) self->OnMorningToggleChanged(isOn);
    });
    afternoonToggle->onValueChanged.AddListener([self](bool isOn) {
        if (self) self->OnAfternoonToggleChanged(isOn);
    });
    if (!morningToggle->isOn() && !afternoonToggle->isOn()) morningToggle->SetIsOn(true);
}

// Reacts to switching on alone, so the switch-off it causes in the other toggle goes no further.
void WeatherSelector::OnMorningToggleChanged(bool isOn) {
    if (isOn) afternoonToggle->SetIsOn(false);
}

void WeatherSelector::OnAfternoonToggleChanged(bool isOn) {
    if (isOn) morningToggle->SetIsOn(false);
}

// With three names, 0 to 2 are accepted. The negative test comes before the cast, which would turn
// -1 into a huge index.
void WeatherSelector::SelectWeather(int index) {
    // A button bound to a name that is not in the list keeps the choice as it was.
    if (index < 0 || static_cast<size_t>(index) >= availableWeatherNames.size()) {
        engine().log.Warning("SelectWeather: no weather at index " + std::to_string(index) + " of " +
                             std::to_string(availableWeatherNames.size()) + "; the weather stays \"" +
                             SelectedWeatherName + "\"");
        return;
    }
    SelectedWeatherName = availableWeatherNames[static_cast<size_t>(index)];
}

// Both toggles can be off, since switching one off does not switch the other on; the earlier time
// of day then stays.
void WeatherSelector::StartGame() {
    if (morningToggle->isOn())
        SelectedTimeOfDay = "Morning";
    else if (afternoonToggle->isOn())
        SelectedTimeOfDay = "Afternoon";
    engine().LoadScene("Scene_Morning");
}

}  // namespace carpark
