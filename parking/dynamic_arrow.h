#pragma once
// Draws, every frame, the route over the navigation mesh from its object to the destination
// (the object tagged "Target") on the line renderer of the object named "LineRender". Where no
// route is found the line keeps the last one.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_path.h"
#include "platform/render/line_renderer.h"

namespace carpark {

class DynamicArrow : public Behaviour {
protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    std::string destinationTag = "Target";
    Ref<LineRenderer> lineRenderer;
    Ref<NavMeshAgent> m_Agent;
    NavMeshPath m_navMeshPath;
    Ref<SceneObject> destinationObject;
};

}  // namespace carpark
