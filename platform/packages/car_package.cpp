/*
 * Spawns cars from templates, tracks which one is the player's, and hands the selected handling
 * preset to the cars. Spawning finds the controller on the new object first, since registration,
 * control and engine state all go through it. The preset index is shared state: started cars are
 * re-tuned at once, while the others read it back at their first physics step.
 */
#include "platform/packages/car_package.h"

#include <string>

#include "platform/packages/car_controller.h"
#include "platform/packages/driver_input_camera.h"
#include "platform/packages/player_camera.h"
#include "platform/render/camera.h"
#include "platform/store/settings_store.h"

namespace carpark {

CarPackage::CarPackage(Engine& engine) : engine_(engine), presets_(DefaultBehaviourPresets()) {}

CarController* CarPackage::Spawn(const ObjectTemplate& vehicle, Vector3 position, Quaternion rotation,
                                 bool registerAsPlayer, bool controllable, bool engineRunning) {
    SceneObject& car = engine_.Instantiate(vehicle, position, rotation);
    // The template can only be checked once instantiated, so a failed search has to destroy the
    // object again.
    CarController* controller = FindCarController(car);
    if (!controller) {
        engine_.log.Error("Vehicle '" + vehicle.name + "' has no car controller; it was not spawned.");
        engine_.Destroy(car);
        return nullptr;
    }
    if (registerAsPlayer) RegisterPlayerVehicle(*controller);
    controller->SetCanControl(controllable);
    // Set both ways, so the argument decides whatever state the car came with. A stopped but
    // controllable car may still start itself on throttle, through autoStartEngine.
    if (engineRunning)
        controller->StartEngine();
    else
        controller->KillEngine();
    return controller;
}

void CarPackage::SetActivePlayerVehicle(CarController& car) { activePlayerVehicle_ = car; }

void CarPackage::RegisterPlayerVehicle(CarController& car) {
    activePlayerVehicle_ = car;
    for (PlayerCamera* camera : engine_.FindAll<PlayerCamera>()) camera->SetPlayerCar(car);
}

bool CarPackage::DriverInputHeld() const {
    // It can only change with the scene: which camera is main, and what it carries.
    if (heldStamp_.Renew(engine_.sceneVersion())) held_ = LookUpDriverInputHeld();
    return held_;
}

bool CarPackage::LookUpDriverInputHeld() const {
    const Camera* main = Camera::Main(engine_);
    if (!main) return false;
    const DriverInputCamera* camera = main->object().Get<DriverInputCamera>();
    return camera && camera->isActiveAndEnabled();
}

CarController* CarPackage::FindCarController(const SceneObject& car) { return car.GetInChildren<CarController>(); }

void CarPackage::SetBehaviourPreset(int index) {
    // Refusing here keeps presetIndex_ within the list, which behaviourPreset() indexes unchecked.
    if (index < 0 || index >= static_cast<int>(presets_.size())) {
        engine_.log.Warning("Behaviour preset " + std::to_string(index) + " does not exist; the preset stays " +
                            presets_[static_cast<size_t>(presetIndex_)].name + ".");
        return;
    }
    // Must be stored before the loop, because behaviourPreset() reads it.
    presetIndex_ = index;
    for (CarController* car : engine_.FindAll<CarController>(true)) car->ApplyPreset(behaviourPreset());
}

void CarPackage::SaveSelectedVehicle(int index) { engine_.prefs().SetInt(kSelectedVehicleKey, index); }

int CarPackage::SelectedVehicle(int absent) const { return engine_.prefs().GetInt(kSelectedVehicleKey, absent); }

}  // namespace carpark
