#pragma once
// A camera: what the scene is seen through. The window client draws from the main camera.
#include "platform/core/component.h"
#include "platform/math/color.h"

namespace carpark {

class Engine;

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // What the screen is cleared to before drawing: the sky of the scene.
    Color clearColor{0.19f, 0.30f, 0.47f, 1};

    // The first enabled camera on an active object tagged "MainCamera", or none.
    static Camera* Main(const Engine& engine);

    void OnAttached() override;
};

}  // namespace carpark
