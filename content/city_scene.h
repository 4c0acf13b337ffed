#pragma once
// The open city: the same streets under five environments, each registered under its own scene name.

namespace carpark {

class SceneRegistry;

void RegisterCityScenes(SceneRegistry& scenes);

// The weathers of the city, in the order of its weather groups, as "Scene_Morning" names them
// for the menu's choice.
inline constexpr const char* kCityWeathers[] = {"Clear", "Rainy", "Overcast"};

}  // namespace carpark
