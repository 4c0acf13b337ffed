#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/scene_stamp.h"

namespace carpark {

namespace {

Camera* LookUpMain(const Engine& engine) {
    Camera* main = nullptr;
    engine.ForEachWithTag("MainCamera", [&](SceneObject* o) {
        if (Camera* c = o->Get<Camera>(); c && c->enabled()) main = c;
        return !main;
    });
    return main;
}

// The main camera as last looked up, and the scene version it holds for: it is asked for every
// frame and changes only with the scene. Made with the first camera.
class MainCameraCache : public HostSystem {
public:
    explicit MainCameraCache(Engine&) {}

    Camera* Main(const Engine& engine) {
        // While the version stands still nothing was destroyed either: the camera is still there.
        if (stamp_.Renew(engine.sceneVersion())) main_ = LookUpMain(engine);
        return main_;
    }

private:
    SceneStamp stamp_;
    Camera* main_ = nullptr;
};

}  // namespace

void Camera::OnAttached() { engine().System<MainCameraCache>(); }

Camera* Camera::Main(const Engine& engine) {
    MainCameraCache* cache = engine.FindSystem<MainCameraCache>();
    return cache ? cache->Main(engine) : LookUpMain(engine);
}

}  // namespace carpark
