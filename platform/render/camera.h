#pragma once
// A camera: what the scene is seen through. The window client draws from the main camera.
#include "platform/core/component.h"

namespace carpark {

class Engine;

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // The first enabled camera on an active object tagged "MainCamera", or none.
    static Camera* Main(const Engine& engine);
};

}  // namespace carpark
