/*
 * Switches its own object off at start when the active scene's name contains "Garage", matching
 * case.
 */
#include "garage/menu_camera.h"

#include "platform/core/engine.h"

namespace carpark {

void MenuCamera::OnStarted() {
    if (engine().ActiveSceneName().find("Garage") != std::string::npos) object().SetActive(false);
}

}  // namespace carpark
