/*
 * Turns the saved car number into the demo manager's selected index and has the manager spawn at
 * this object's position and rotation. A missing manager or an empty vehicle list logs an error
 * and nothing is spawned.
 */
#include "vehicle/auto_spawn_car_from_templates.h"

#include "platform/core/engine.h"
#include "platform/packages/car_package.h"
#include "platform/store/settings_store.h"
#include "state/saved_keys.h"

namespace carpark {

void AutoSpawnCarFromTemplates::OnStarted() {
    if (!demoManager) demoManager = DemoManager::Find(engine());
    StartSequence(DelayedSpawn());
}

Sequence AutoSpawnCarFromTemplates::DelayedSpawn() {
    co_await WaitSeconds(0);  // the next frame

    DemoManager* manager = demoManager.get();
    if (!manager) {
        engine().log.Error("AutoSpawnCarFromTemplates: the DemoManager reference is missing.");
        co_return;
    }
    int carId = engine().prefs().GetInt(kCarID, 0);
    manager->selectedVehicleIndex = carId;

    const VehicleList* list = engine().System<CarPackage>().vehicleList();
    if (!list || list->Count() == 0) {
        engine().log.Error("AutoSpawnCarFromTemplates: the demo vehicle list is not assigned or empty.");
        co_return;
    }
    // Valid indices run from 0 to Count() - 1: with 5 vehicles, a saved 5 or -1 selects car 0. The
    // saved number itself is not rewritten.
    if (carId < 0 || carId >= list->Count()) {
        engine().log.Warning("CarID out of range. Resetting to 0.");
        manager->selectedVehicleIndex = 0;
    }
    manager->Spawn(transform().Position(), transform().Rotation());
}

}  // namespace carpark
