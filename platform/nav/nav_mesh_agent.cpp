/*
 * Routes an agent from its object's position, with its own reach, over the navigation system's
 * mesh, which the first request may have to bake.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/core/scene_object.h"
#include "platform/nav/nav_mesh_path.h"
#include "platform/nav/nav_system.h"

namespace carpark {

bool NavMeshAgent::CalculatePath(Vector3 targetPosition, NavMeshPath& path) const {
    const NavMesh* mesh = engine().System<NavSystem>().Mesh();
    if (!mesh) {
        path.ClearCorners();
        return false;
    }
    return mesh->FindPath(transform().Position(), targetPosition, reach, path.corners);
}

}  // namespace carpark
