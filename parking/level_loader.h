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

    // The index of the course it activated (0 before it started), as "LevelID" names courses.
    int activeLevel() const { return activeLevel_; }
    int levelCount() const { return static_cast<int>(Levels.size()); }

protected:
    void OnStarted() override;

private:
    int activeLevel_ = 0;
};

}  // namespace carpark
