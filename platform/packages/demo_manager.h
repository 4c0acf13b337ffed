#pragma once
// The car-controller package's demo manager: spawns the selected entry of the vehicle list as the
// player's vehicle.
#include "platform/core/behaviour.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace carpark {

class CarController;
class Engine;

class DemoManager : public Behaviour {
public:
    // Index into the package's vehicle list of the car the next spawn makes. Taken from the
    // package's selected-vehicle key when the manager is created, where the key is set.
    int selectedVehicleIndex = 0;

    // The first demo manager of the scene, or none.
    static DemoManager* Find(const Engine& engine);

    // Spawns the selected car at the pose, registered as the player's vehicle and controllable,
    // then stops the engine of the package's active player vehicle. Null, with an error line,
    // when the vehicle list has no car at the selected index.
    CarController* Spawn(Vector3 position, Quaternion rotation);

protected:
    void OnCreated() override;
};

}  // namespace carpark
