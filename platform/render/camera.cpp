#include "platform/render/camera.h"

#include "platform/core/engine.h"

namespace carpark {

Camera* Camera::Main(const Engine& engine) {
    Camera* main = nullptr;
    engine.ForEachWithTag("MainCamera", [&](SceneObject* o) {
        if (Camera* c = o->Get<Camera>(); c && c->enabled()) main = c;
        return !main;
    });
    return main;
}

}  // namespace carpark
