#pragma once
// The parking-course package's car selection screen: the car index on show and the menus the
// game's customisation gate switches.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class SceneObject;

class VehicleSelect : public Behaviour {
public:
    int ID = 0;  // car index on show
    Ref<SceneObject> mainMenu;
    Ref<SceneObject> customizeMenu;
    Ref<SceneObject> selectButtons;
};

}  // namespace carpark
