#pragma once
// A scene's own bake settings: while an active object of the scene carries one, its navigation
// mesh is baked with these in place of the navigation system's, so a scene baked for cars of one
// size leaves the next scene's bake as it was.
#include "platform/core/component.h"
#include "platform/nav/nav_mesh.h"

namespace carpark {

class NavSceneSettings : public Component {
public:
    NavBakeSettings settings;
};

}  // namespace carpark
