#pragma once
// Switching a configured list of objects on or off together.
#include <vector>

#include "platform/core/ref.h"

namespace carpark {

class SceneObject;

// Sets every object of the list active or inactive; empty and destroyed entries are skipped.
void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active);

}  // namespace carpark
