#pragma once
// Pieces shared by the menu and the scenes it opens.
#include "content/widgets.h"

namespace carpark {

// Menu buttons open the scene they are named after through the run's one surviving loader; the
// loader a later menu brings with it removes itself, so the buttons never hold on to it.
void OpensSceneByName(Button& button);

// Every scene with such buttons carries a loader, so they work whichever scene the run starts in;
// only the first one made survives. `loadingScreen` belongs to this scene and leaves with it.
void AddSceneLoader(SceneBuilder& scene, SceneObject& loadingScreen);

// A scene entered from the menu: the advanced-options flags pick which option set shows.
void AddOptionSets(SceneBuilder& scene, SceneObject& canvas);

}  // namespace carpark
