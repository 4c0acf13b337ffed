#include "content/menu_links.h"

#include "content/layout_table.h"
#include "content/shown_unless.h"

#include "flow/scene_handler.h"
#include "flow/scene_loader.h"

namespace carpark {

// Menu buttons open the scene they are named after through the run's one surviving loader; the
// loader a later menu brings with it removes itself, so the buttons never hold on to it.
void OpensSceneByName(Button& button) {
    OnClick(button, button, [](Button& self) {
        if (SceneLoader::instance)
            SceneLoader::instance->AssignAndLoadScene(self);
        else
            self.engine().log.Warning("No SceneLoader in this run; \"" + self.object().name() + "\" cannot be opened.");
    });
}

void AddSceneLoader(SceneBuilder& scene, SceneObject& loadingScreen) {
    scene.Object("SceneLoader").Add<SceneLoader>().loadingScreen = loadingScreen;
}

// A scene entered from the menu: the advanced-options flags pick which option set shows.
void AddOptionSets(SceneBuilder& scene, SceneObject& canvas) {
    auto& standard = scene.Object("StandardOptions", canvas);
    Label(scene, "Text", standard, "Standard options");
    auto& advanced = scene.Object("AdvancedOptions", canvas).Inactive();
    Label(scene, "Text", advanced, "Advanced options");
    // One place top left: only one of the two shows.
    ApplyLayout(canvas, {
                            Place("StandardOptions", anchor::TopLeft, {20, -84}, {300, 40}),
                            Place("AdvancedOptions", anchor::TopLeft, {20, -84}, {300, 40}),
                        });
    auto& handler = scene.Object("SceneHandler").Add<SceneHandler>();
    handler.objectsToDisable = {standard};
    handler.objectsToEnable = {advanced};
    handler.advancedOptionObject = advanced;
    // The handler's lists switch only after a flagged load, while the advanced set follows the
    // last choice on every entry: the standard set gives way to it, so exactly one shows.
    auto& exclusive = scene.Object("OptionSetSwitch").Add<ShownUnless>();
    exclusive.other = advanced;
    exclusive.target = standard;
}

}  // namespace carpark
