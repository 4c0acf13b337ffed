#pragma once
// The car-controller package as a whole: its vehicle list, the global control mode and handling
// preset, the player's vehicle, and spawning cars from templates. One per engine; it lives for the
// whole run, so its global settings carry over from scene to scene.
//
//   auto& cars = engine.System<CarPackage>();
//   CarController* car = cars.Spawn(*template, position, rotation, true, true, false);
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_stamp.h"
#include "platform/packages/behaviour_preset.h"
#include "platform/packages/control_mode.h"
#include "platform/packages/vehicle_list.h"

namespace carpark {

class CarController;

// The key under which the selection screen hands the chosen car index to the package's spawner
// of the next scene.
inline constexpr char kSelectedVehicleKey[] = "SelectedVehicle";

class CarPackage : public HostSystem {
public:
    explicit CarPackage(Engine& engine);

    // The vehicle list; none until the game installs one.
    const VehicleList* vehicleList() const { return vehicleList_.get(); }
    void SetVehicleList(std::shared_ptr<const VehicleList> list) { vehicleList_ = std::move(list); }

    // A new car from a template at a pose. With registerAsPlayer it becomes the player's vehicle;
    // controllable lets driver input reach it; engineRunning starts its engine, otherwise it is
    // left stopped. Returns the new car's controller, or null (with an error line, the object
    // removed again) when the template carries none.
    CarController* Spawn(const ObjectTemplate& vehicle, Vector3 position, Quaternion rotation, bool registerAsPlayer,
                         bool controllable, bool engineRunning);

    // The car in use: the one on show in a garage, the one driven in a course.
    CarController* activePlayerVehicle() const { return activePlayerVehicle_.get(); }
    void SetActivePlayerVehicle(CarController& car);
    // Makes the car the player's: it becomes the active vehicle and the scene's player cameras
    // follow it.
    void RegisterPlayerVehicle(CarController& car);

    // The car controller on a car object or on one of its active children (self first), or none.
    static CarController* FindCarController(const SceneObject& car);

    // True while the main camera carries an active DriverInputCamera: the cars leave the
    // driver's axes to it.
    bool DriverInputHeld() const;

    ControlMode controlMode() const { return controlMode_; }
    void SetControlMode(ControlMode mode) { controlMode_ = mode; }

    // Handling presets; selecting one re-tunes every car of the scene and every car made later.
    const std::vector<BehaviourPreset>& presets() const { return presets_; }
    int behaviourPresetIndex() const { return presetIndex_; }
    const BehaviourPreset& behaviourPreset() const { return presets_[static_cast<size_t>(presetIndex_)]; }
    // An index outside the list is refused with a warning.
    void SetBehaviourPreset(int index);

    // The selected-vehicle key.
    void SaveSelectedVehicle(int index);
    int SelectedVehicle(int absent = 0) const;

private:
    bool LookUpDriverInputHeld() const;

    Engine& engine_;
    std::shared_ptr<const VehicleList> vehicleList_;
    Ref<CarController> activePlayerVehicle_;
    ControlMode controlMode_ = ControlMode::Keyboard;
    std::vector<BehaviourPreset> presets_;
    int presetIndex_ = kSimulationPreset;
    // DriverInputHeld's answer, asked by every car every step, and the scene version it holds for.
    mutable SceneStamp heldStamp_;
    mutable bool held_ = false;
};

}  // namespace carpark
