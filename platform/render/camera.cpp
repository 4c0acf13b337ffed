#include "platform/render/camera.h"

#include "platform/core/engine.h"

namespace carpark {

Camera* Camera::Main(const Engine& engine) {
    for (SceneObject* o : engine.FindAllWithTag("MainCamera"))
        if (Camera* c = o->Get<Camera>(); c && c->enabled()) return c;
    return nullptr;
}

}  // namespace carpark
