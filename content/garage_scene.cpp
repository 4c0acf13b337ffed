// The garage.
#include "content/menu_links.h"
#include "content/scenes.h"

namespace carpark {

void BuildGarage(SceneBuilder& scene) {
    auto& canvas = scene.Object("Canvas");
    Label(scene, "Title", canvas, "Garage");
    AddOptionSets(scene, canvas);
    OpensSceneByName(MakeButton(scene, "MainMenu", canvas, "Menu"));
}

}  // namespace carpark
