#pragma once
// In the one scene of every environment: when it starts, shows the objects of the weather and the
// time of day that WeatherSelector chose and hides the others.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace carpark {

struct WeatherGroup {
    std::string weatherName;  // agrees letter for letter with a name WeatherSelector offers
    std::vector<Ref<SceneObject>> weatherObjects;
};

class WeatherManager : public Behaviour {
public:
    std::vector<WeatherGroup> allWeatherGroups;
    std::vector<Ref<SceneObject>> morningObjects;
    std::vector<Ref<SceneObject>> afternoonObjects;

protected:
    void OnStarted() override;
};

}  // namespace carpark
