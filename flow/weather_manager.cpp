#include "flow/weather_manager.h"

#include "flow/weather_selector.h"
#include "platform/core/set_all_active.h"

namespace carpark {

void WeatherManager::OnStarted() {
    // Later lists win: an object in several ends as the last one sets it.
    const std::string& weather = WeatherSelector::SelectedWeatherName;
    if (!weather.empty())
        for (const WeatherGroup& group : allWeatherGroups)
            SetAllActive(group.weatherObjects, group.weatherName == weather);
    const std::string& time = WeatherSelector::SelectedTimeOfDay;
    SetAllActive(morningObjects, time == "Morning");
    SetAllActive(afternoonObjects, time == "Afternoon");
}

}  // namespace carpark
