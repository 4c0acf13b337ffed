#pragma once
// The game's cars: the car-controller package's vehicle list, in the order of the car indices the
// garage saves ("CarID").
#include <memory>

namespace carpark {

class Engine;
struct VehicleList;

std::shared_ptr<const VehicleList> MakeGameVehicleList();

// The top speed of the fastest of the game's cars, in m/s: what the police must be able to match.
float FastestCarTopSpeed();

// Installs the game's vehicle list in the engine's car-controller package.
void RegisterCars(Engine& engine);

}  // namespace carpark
