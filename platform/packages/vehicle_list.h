#pragma once
// The car-controller package's ordered list of car templates. A car's index in it is the car
// index the game saves ("CarID") and the garage shows.
#include <vector>

#include "platform/core/scene.h"

namespace carpark {

struct VehicleList {
    std::vector<TemplateRef> vehicles;

    int Count() const { return static_cast<int>(vehicles.size()); }
    // The template at index, or null when the index is outside the list or the entry is empty.
    const ObjectTemplate* At(int index) const {
        return index >= 0 && index < Count() ? vehicles[static_cast<size_t>(index)].get() : nullptr;
    }
};

}  // namespace carpark
