#pragma once
// Shows exactly one course layout of the scene: the one saved under "LevelID", or the first when
// that index is outside the list.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace carpark {

class LevelLoader : public Behaviour {
public:
    std::vector<Ref<SceneObject>> Levels;  // course roots, course 0 first

protected:
    void OnStarted() override;
};

}  // namespace carpark
