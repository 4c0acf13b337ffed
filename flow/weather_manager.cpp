#include "flow/weather_manager.h"

#include "flow/weather_selector.h"

namespace carpark {

namespace {
void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& o : objects)
        if (o) o->SetActive(active);
}
}  // namespace

void WeatherManager::OnStarted() {
    // Later lists win: an object in several ends as the last one sets it.
    const std::string& weather = WeatherSelector::SelectedWeatherName;
    if (!weather.empty())
        for (const WeatherGroup& group : allWeatherGroups) SetAllActive(group.weatherObjects, group.weatherName == weather);
    const std::string& time = WeatherSelector::SelectedTimeOfDay;
    SetAllActive(morningObjects, time == "Morning");
    SetAllActive(afternoonObjects, time == "Afternoon");
}

}  // namespace carpark
