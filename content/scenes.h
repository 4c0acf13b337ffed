#pragma once
// The builders of the game's scenes.

namespace carpark {

class SceneBuilder;

void BuildBoot(SceneBuilder& scene);
void BuildIntro(SceneBuilder& scene);
void BuildMenu(SceneBuilder& scene);
void BuildGarage(SceneBuilder& scene);
void BuildDayScene(SceneBuilder& scene);

}  // namespace carpark
