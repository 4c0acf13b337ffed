#pragma once
// The open city: the same streets under five environments, each registered under its own scene name.

namespace carpark {

class SceneRegistry;

void RegisterCityScenes(SceneRegistry& scenes);

}  // namespace carpark
