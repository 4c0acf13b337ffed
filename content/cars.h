#pragma once
// The game's cars: the car-controller package's vehicle list, in the order of the car indices the
// garage saves ("CarID").
#include <memory>

namespace carpark {

class Engine;
struct VehicleList;

std::shared_ptr<const VehicleList> MakeGameVehicleList();

// Installs the game's vehicle list in the engine's car-controller package.
void RegisterCars(Engine& engine);

}  // namespace carpark
