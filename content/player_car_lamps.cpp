/*
 * Fills the light controller's list from the car's lamps before enabling the controller.
 */
#include "content/player_car_lamps.h"

#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "vehicle/universal_light_controller.h"

namespace carpark {

void PlayerCarLamps::OnStarted() {
    auto* controller = object().Get<UniversalLightController>();
    if (!controller) return;
    if (SceneObject* car = engine().FindWithTag("Player")) {
        // Drops earlier entries, so only this car's lamps are switched.
        controller->carLights.clear();
        for (Light* lamp : car->GetAllInChildren<Light>(true)) controller->carLights.emplace_back(lamp);
    } else {
        engine().log.Warning("PlayerCarLamps: no car tagged 'Player'; the light buttons switch nothing.");
    }
    // Reached without a car too, with the list left as it was.
    controller->SetEnabled(true);
}

}  // namespace carpark
