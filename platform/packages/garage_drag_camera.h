#pragma once
// The parking-course package's garage camera: while a finger holds the garage's drag area, one
// finger turns the camera round its target. Disabling the behaviour stops its input handling; the
// drag flag stays the drag area's to set.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/vector.h"

namespace carpark {

class SceneObject;

class GarageDragCamera : public Behaviour {
public:
    Ref<SceneObject> target;  // orbited and looked at; the pivot below when not set
    Vector3 pivot{0, 0.8f, 0};
    float degreesPerPixel = 0.3f;
    float minPitch = 5, maxPitch = 60;

    // True while a finger holds the drag area.
    bool isDragging = false;

protected:
    void OnStarted() override;
    void OnLateFrame() override;

private:
    Vector3 Center() const;
    float yaw_ = 0, pitch_ = 15, distance_ = 6;
};

}  // namespace carpark
