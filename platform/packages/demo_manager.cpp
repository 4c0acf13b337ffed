/*
 * Turns an index into the player's car. OnCreated lets the package's saved selection replace the
 * index, and Spawn looks it up in the vehicle list at the time of the call, so a change made in
 * between decides the next car.
 */
#include "platform/packages/demo_manager.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/car_package.h"
#include "platform/store/settings_store.h"

namespace carpark {

DemoManager* DemoManager::Find(const Engine& engine) { return engine.FindFirst<DemoManager>(); }

void DemoManager::OnCreated() {
    selectedVehicleIndex = engine().System<CarPackage>().SelectedVehicle(selectedVehicleIndex);
}

CarController* DemoManager::Spawn(Vector3 position, Quaternion rotation) {
    CarPackage& cars = engine().System<CarPackage>();
    const VehicleList* list = cars.vehicleList();
    const ObjectTemplate* vehicle = list ? list->At(selectedVehicleIndex) : nullptr;
    if (!vehicle) {
        engine().log.Error("DemoManager: no vehicle at index " + std::to_string(selectedVehicleIndex) +
                           " of the vehicle list.");
        return nullptr;
    }
    CarController* car = cars.Spawn(*vehicle, position, rotation, true, true, true);
    // The active vehicle is asked for after the spawn, and the new car is returned even when there
    // is none.
    if (CarController* active = cars.activePlayerVehicle()) active->KillEngine();
    return car;
}

}  // namespace carpark
