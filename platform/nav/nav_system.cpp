/*
 * Bakes the scene's navigation mesh on first demand and drops it, with the settings, whenever a
 * scene is activated.
 */
#include "platform/nav/nav_system.h"

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_scene_settings.h"

namespace carpark {

NavSystem::NavSystem(Engine& engine) : engine_(engine) {
    sceneListener_ = engine.sceneActivated.AddListener([this](const std::string&) {
        mesh_.reset();
        baked_ = false;
        settings = NavBakeSettings{};  // one scene's agent does not carry into the next
    });
}

NavSystem::~NavSystem() { engine_.sceneActivated.RemoveListener(sceneListener_); }

const NavMesh* NavSystem::Mesh() {
    if (!baked_) Rebuild();
    return mesh_.get();
}

void NavSystem::Rebuild() {
    // Set before the bake, so a failed one is not tried again at every Mesh() call.
    baked_ = true;
    ++bakes_;
    std::string error;
    const NavSceneSettings* own = engine_.FindFirst<NavSceneSettings>();
    const NavBakeSettings& use = own ? own->settings : settings;
    // Replaces the old mesh, so pointers handed out by Mesh() earlier end here.
    mesh_ = NavMesh::Bake(NavGeometry::FromScene(engine_, use.maxSlope), use, &error);
    if (!mesh_) engine_.log.Warning("Navigation mesh not baked: " + error + ".");
}

}  // namespace carpark
