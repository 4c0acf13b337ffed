#pragma once
// The customisation gate: the customisation menu opens only for an owned car. Shared by the
// garage's selection screen and, as its added operations, by the parking-course package's
// selection screen VehicleSelect (whose car index is its field ID).
#include "platform/packages/vehicle_select.h"

namespace carpark {

class SceneObject;

// Hides the main menu and the select buttons and shows the customisation menu (each if set).
void ShowCustomizeMenu(SceneObject* mainMenu, SceneObject* customizeMenu, SceneObject* selectButtons);

// VehicleSelect's gate, with its log lines.
void OpenCustomizeMenu(VehicleSelect& select);
void GoToCustomize(VehicleSelect& select, SceneObject* target);

}  // namespace carpark
