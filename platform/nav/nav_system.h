#pragma once
// The navigation mesh of the scene on show: baked from the scene's walkable static colliders the
// first time a path is asked for after the scene was built, then kept until the next scene
// build, or until a scene asks for a rebuild.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh.h"

namespace carpark {

class NavSystem : public HostSystem {
public:
    explicit NavSystem(Engine& engine);
    ~NavSystem() override;

    // Read at each bake, unless the scene carries a NavSceneSettings; back to the defaults with
    // each new scene.
    NavBakeSettings settings;

    // The current scene's mesh, baked now if it is not yet; null when nothing can be walked on
    // (said once per bake in the log).
    const NavMesh* Mesh();
    // Bakes again from the scene as it is now.
    void Rebuild();

    int bakeCount() const { return bakes_; }

private:
    Engine& engine_;
    int sceneListener_;
    std::unique_ptr<NavMesh> mesh_;
    bool baked_ = false;  // a bake ran for this scene build, whatever it gave
    int bakes_ = 0;
};

}  // namespace carpark
