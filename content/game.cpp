/*
 * Gives the engine its video clips under their resource paths, then the cars, then the scene names
 * paired with the functions that build them; the city scenes are added by a registrar of their
 * own.
 */
#include "content/game.h"

#include "content/cars.h"
#include "content/city_scene.h"
#include "content/garage_scenes.h"
#include "content/scenes.h"
#include "platform/core/engine.h"
#include "platform/media/resources.h"

namespace carpark {

void RegisterGame(Engine& engine) {
    auto& resources = engine.System<Resources>();
    resources.AddVideoClip("Videos/intro", MakeVideoClip("intro", 8.0));
    resources.AddVideoClip("Videos/loading_city", MakeVideoClip("loading_city", 3.0));
    resources.AddVideoClip("Videos/loading_garage", MakeVideoClip("loading_garage", 4.0));

    RegisterCars(engine);

    SceneRegistry& scenes = engine.scenes();
    scenes.Register("Boot", BuildBoot);
    scenes.Register("Intro", BuildIntro);
    // Two names share one builder, so loading by either gives the same menu.
    scenes.Register("MenuScene", BuildMenu, 20);
    scenes.Register("MainMenu", BuildMenu, 20);
    scenes.Register("Garage", BuildGarage, 45);
    scenes.Register("Day_Scene", BuildDayScene, 60);
    scenes.Register("Shop", BuildShop, 30);
    RegisterCityScenes(scenes);
}

}  // namespace carpark
